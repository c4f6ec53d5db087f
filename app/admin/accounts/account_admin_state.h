#pragma once

#include "app/admin/accounts/account_index.h"
#include "app/admin/accounts/account_table.h"
#include "app/admin/common/admin_rules.h"
#include "app/admin/common/list_load.h"
#include "app/admin/common/narrowing_search.h"
#include "app/core/model/account.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app::admin {

// The state of the account page, Widgets-free: the loaded accounts with
// their index (made once per load, off the UI thread) and their positions in
// sort order, the filters, the sort and the loading flag. Chips come from all
// accounts; the summary and the rows from the filtered ones, as positions.
// Every change emits changed().
class AccountAdminState : public QObject {
    Q_OBJECT
public:
    using FetchAccounts = std::function<QCoro::Task<QList<Account>>()>;
    using IndexPass = std::function<void(AccountIndex &)>;

    explicit AccountAdminState(FetchAccounts fetchAccounts, QObject *parent = nullptr);

    // A pass over each new index, run with it off the UI thread before the
    // load applies (the page measures its cells there), while the ranks are
    // still being sorted (see accountIndex). It must read only the index's
    // accounts, texts and local times, and what it owns.
    void setIndexPass(IndexPass pass) { m_indexPass = std::move(pass); }

    // Reloads; also the refresh action and the reload after a saved dialog.
    QCoro::Task<> loadAccounts();
    // Runs the pass again over the loaded index, off the UI thread, and
    // emits changed(); a load that applies meanwhile wins.
    QCoro::Task<> repeatIndexPass();

    // The accounts as loaded (the table's records) and their index.
    const QList<Account> &loaded() const { return m_index.accounts; }
    const AccountIndex &index() const { return m_index; }
    // The accounts in sort order (copies).
    QList<Account> accounts() const;
    bool isLoading() const { return m_load.isLoading(); }
    const AccountFilters &filters() const { return m_filters; }
    SortState sort() const { return m_sort; }
    // Counts the loads that applied their accounts, so views can keep what
    // they derive per account until the next one.
    quint64 generation() const { return m_generation; }

    // Positions into loaded() that pass the filters, in sort order.
    QList<qsizetype> filteredPositions() const;
    // The same accounts (copies).
    QList<Account> filtered() const;
    AccountSummary summary() const { return accountSummary(m_index, filteredPositions()); }
    const QStringList &yearChips() const { return m_index.yearChips; }
    const QList<UserScope> &scopeChips() const { return m_index.scopeChips; }

    void setSearch(const QString &search);
    void tapYearChip(const QString &year);
    void toggleVerifiedOnly();
    void toggleUnverifiedOnly();
    void toggleScope(UserScope scope);
    void tapHeader(int column);

Q_SIGNALS:
    void changed();
    // A load failed: the snack bar's text ("Fehler beim Laden der Accounts: ...").
    void loadFailed(const QString &message);

private:
    static QCoro::Task<AccountIndex> fetchIndexed(FetchAccounts fetch, IndexPass pass);
    void applyIndex(AccountIndex index);
    // What the filters but the search narrow to changed.
    void candidatesChanged() { ++m_candidates; }

    FetchAccounts m_fetchAccounts;
    IndexPass m_indexPass;
    ListLoadSequence m_load;
    AccountIndex m_index;
    QList<qsizetype> m_order;
    AccountFilters m_filters;
    SortState m_sort{kAccountDefaultSortColumn, false};
    quint64 m_generation = 0;
    quint64 m_candidates = 0;
    mutable NarrowingSearch m_search;
};

} // namespace quorvel::app::admin
