#pragma once

#include "app/admin/accounts/account_table.h"
#include "app/admin/common/text_mask.h"
#include "app/admin/common/widest_cells.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quorvel::app::admin {

// What the account page derives once per load, off the UI thread: the
// accounts as loaded, each one's search text, the ranks of the texts the
// name, e-mail and scope columns sort by (equal texts share a rank), and the
// chip values. A keystroke, a chip or a header tap then compares integers and
// looks into the texts made here.
struct AccountIndex {
    QList<Account> accounts;
    QList<QString> searchTexts; // accountSearchText, by position
    // What the filters and the summary read, by position, side by side so
    // a keystroke or a chip tap reads no account.
    std::vector<quint64> searchMasks; // textMask of searchTexts
    std::vector<quint64> scopeMasks;  // a bit per scope held directly
    std::vector<char> verified;
    std::vector<qint64> bae;
    std::vector<AccountLocalTimes> local;
    std::vector<int> nameRank;
    std::vector<int> emailRank;
    std::vector<int> scopeRank;
    QStringList yearChips;
    QList<UserScope> scopeChips;
    // What each account's cells need, when the page measured them in the
    // same pass (see AccountAdminState::setIndexPass).
    std::vector<ColumnWidthPolicy::Widths> cellWidths;
    WidestCells<kAccountColumnCount> widestCells; // over cellWidths

    qsizetype size() const { return accounts.size(); }
};

// `pass` (when given) runs over the index once its accounts and local times
// are in, while the search texts and filter columns are made and the ranks
// sorted on other threads: it must read only the accounts and local times.
AccountIndex accountIndex(QList<Account> accounts, const std::function<void(AccountIndex &)> &pass = {});

// The positions of `arranged` in the order accountSortOrder gives for the
// accounts in that arrangement.
QList<qsizetype> accountSortOrder(const AccountIndex &index, const QList<qsizetype> &arranged, int column,
                                  bool ascending);
// The positions of `order` that pass the chip filters (year, verified,
// scopes), order kept.
QList<qsizetype> accountsPassingChips(const AccountIndex &index, const QList<qsizetype> &order,
                                      const AccountFilters &filters);
// One bit per scope (the scopes are fewer than 64).
quint64 accountScopeMask(const QList<UserScope> &scopes);
// Whether the account at `position` holds the query (from searchQuery) in its search text.
bool accountHoldsQuery(const AccountIndex &index, qsizetype position, const QString &query);
bool accountHoldsQuery(const AccountIndex &index, qsizetype position, const MaskedQuery &query);
AccountSummary accountSummary(const AccountIndex &index, const QList<qsizetype> &positions);

} // namespace quorvel::app::admin
