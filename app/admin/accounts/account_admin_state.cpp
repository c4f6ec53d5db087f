#include "app/admin/accounts/account_admin_state.h"

#include <utility>

namespace quorvel::app::admin {

AccountAdminState::AccountAdminState(FetchAccounts fetchAccounts, QObject *parent)
    : QObject(parent)
    , m_fetchAccounts(std::move(fetchAccounts))
    , m_load(QStringLiteral("Fehler beim Laden der Accounts: "), this) {
    connect(&m_load, &ListLoadSequence::loadingChanged, this, &AccountAdminState::changed);
    connect(&m_load, &ListLoadSequence::failed, this, &AccountAdminState::loadFailed);
}

QCoro::Task<> AccountAdminState::loadAccounts() {
    // The load keeps its own copy of the fetch, so it outlives a closed page.
    return m_load.load<Account>(m_fetchAccounts,
                                [this](QList<Account> accounts) { applyAccounts(std::move(accounts)); });
}

void AccountAdminState::applyAccounts(QList<Account> accounts) {
    m_accounts = std::move(accounts);
    sortAccounts(m_accounts, m_sort.column, m_sort.ascending);
    Q_EMIT changed();
}

void AccountAdminState::setSearch(const QString &search) {
    m_filters.search = search;
    Q_EMIT changed();
}

void AccountAdminState::tapYearChip(const QString &year) {
    m_filters.selectedYear = choiceAfterChipTap(m_filters.selectedYear, year);
    Q_EMIT changed();
}

void AccountAdminState::toggleVerifiedOnly() {
    m_filters.verifiedOnly = !m_filters.verifiedOnly;
    Q_EMIT changed();
}

void AccountAdminState::toggleUnverifiedOnly() {
    m_filters.unverifiedOnly = !m_filters.unverifiedOnly;
    Q_EMIT changed();
}

void AccountAdminState::toggleScope(UserScope scope) {
    if (!m_filters.selectedScopes.removeOne(scope))
        m_filters.selectedScopes.append(scope);
    Q_EMIT changed();
}

void AccountAdminState::tapHeader(int column) {
    const SortState next = sortAfterHeaderTap(m_sort, column, accountColumnSortable(column));
    if (next == m_sort)
        return;
    m_sort = next;
    sortAccounts(m_accounts, m_sort.column, m_sort.ascending);
    Q_EMIT changed();
}

} // namespace quorvel::app::admin
