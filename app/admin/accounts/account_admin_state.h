#pragma once

#include "app/admin/accounts/account_table.h"
#include "app/admin/common/admin_rules.h"
#include "app/admin/common/list_load.h"
#include "app/core/model/account.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app::admin {

// The state of the account page, Widgets-free: the loaded accounts in sort
// order, the filters, the sort and the loading flag. Everything shown is
// derived from it on each redraw: chips from all accounts, the summary and
// the rows from the filtered ones. Every change emits changed().
class AccountAdminState : public QObject {
    Q_OBJECT
public:
    using FetchAccounts = std::function<QCoro::Task<QList<Account>>()>;

    explicit AccountAdminState(FetchAccounts fetchAccounts, QObject *parent = nullptr);

    // Reloads; also the refresh action and the reload after a saved dialog.
    QCoro::Task<> loadAccounts();

    const QList<Account> &accounts() const { return m_accounts; }
    bool isLoading() const { return m_load.isLoading(); }
    const AccountFilters &filters() const { return m_filters; }
    SortState sort() const { return m_sort; }

    QList<Account> filtered() const { return filteredAccounts(m_accounts, m_filters); }
    AccountSummary summary() const { return accountSummary(filtered()); }
    QStringList yearChips() const { return accountYearChips(m_accounts); }
    QList<UserScope> scopeChips() const { return accountScopeChipValues(m_accounts); }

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
    void applyAccounts(QList<Account> accounts);

    FetchAccounts m_fetchAccounts;
    ListLoadSequence m_load;
    QList<Account> m_accounts;
    AccountFilters m_filters;
    SortState m_sort{kAccountDefaultSortColumn, false};
};

} // namespace quorvel::app::admin
