/*
 * Holds the account page's data, filters and sort behind a QObject. loadAccounts() fetches through
 * the stored callback and builds the index off the UI thread together with the installed pass.
 * applyIndex() then swaps in the index, bumps the generation and sorts from load order. Filter and
 * sort setters change their fields, bump the candidates counter when the chip narrowing changes,
 * and emit changed(). filteredPositions() narrows by chips first and then by the search query,
 * through the narrowing search handed that counter.
 */
#include "app/admin/accounts/account_admin_state.h"

#include "app/admin/common/off_thread.h"

#include <QPointer>

#include <numeric>
#include <utility>

namespace quorvel::app::admin {

// The load sequence gets the failure prefix; its loading changes become changed(), and its
// failures are passed on.
AccountAdminState::AccountAdminState(FetchAccounts fetchAccounts, QObject *parent)
    : QObject(parent)
    , m_fetchAccounts(std::move(fetchAccounts))
    , m_load(QStringLiteral("Fehler beim Laden der Accounts: "), this) {
    connect(&m_load, &ListLoadSequence::loadingChanged, this, &AccountAdminState::changed);
    connect(&m_load, &ListLoadSequence::failed, this, &AccountAdminState::loadFailed);
}

// Static, so it captures nothing of the state and can finish after the state is gone; the accounts
// are moved into the off-thread job.
QCoro::Task<AccountIndex> AccountAdminState::fetchIndexed(FetchAccounts fetch, IndexPass pass) {
    QCoro::Task<QList<Account>> fetching = fetch();
    QList<Account> accounts = co_await std::move(fetching);
    QCoro::Task<AccountIndex> indexing = offThread(
        [accounts = std::move(accounts), pass = std::move(pass)]() { return accountIndex(accounts, pass); });
    AccountIndex index = co_await std::move(indexing);
    co_return index;
}

QCoro::Task<> AccountAdminState::loadAccounts() {
    // The load keeps its own copies of the fetch and the pass, so it outlives a closed page.
    const FetchAccounts fetch = m_fetchAccounts;
    const IndexPass pass = m_indexPass;
    return m_load.loadValue<AccountIndex>([fetch, pass]() { return fetchIndexed(fetch, pass); },
                                          [this](AccountIndex index) { applyIndex(std::move(index)); });
}

// The generation is taken before any await so a load applying meanwhile can be detected.
QCoro::Task<> AccountAdminState::repeatIndexPass() {
    const QPointer<AccountAdminState> self(this);
    const quint64 generation = m_generation;
    if (!m_indexPass)
        co_return;
    // The pass runs on a copy of the index, so the UI thread keeps reading the current one until
    // the result is moved in.
    QCoro::Task<AccountIndex> passing = offThread([index = m_index, pass = m_indexPass]() mutable {
        pass(index);
        return index;
    });
    AccountIndex index = co_await std::move(passing);
    // The result is dropped when the state is gone or another load has applied since the pass
    // started.
    if (!self || self->m_generation != generation)
        co_return;
    self->m_index = std::move(index);
    Q_EMIT self->changed();
}

void AccountAdminState::applyIndex(AccountIndex index) {
    m_index = std::move(index);
    // A new load makes chip values and measured widths that views derived per generation stale.
    ++m_generation;
    // The candidates change with the index itself.
    candidatesChanged();
    // Sorting starts from load order, for example [0, 1, 2] for three accounts.
    QList<qsizetype> loadOrder(m_index.size());
    std::iota(loadOrder.begin(), loadOrder.end(), qsizetype(0));
    m_order = accountSortOrder(m_index, loadOrder, m_sort.column, m_sort.ascending);
    Q_EMIT changed();
}

QList<Account> AccountAdminState::accounts() const {
    QList<Account> sorted;
    sorted.reserve(m_order.size());
    for (const qsizetype position : m_order)
        sorted.append(m_index.accounts.at(position));
    return sorted;
}

QList<qsizetype> AccountAdminState::filteredPositions() const {
    // Chip narrowing is wrapped in a lambda, so it runs only when the narrowing search needs it.
    const auto candidates = [this]() {
        return accountsPassingChips(m_index, m_order, m_filters);
    };
    const std::optional<QString> query = searchQuery(m_filters.search);
    // Without a query, only the chips narrow.
    if (!query)
        return candidates();
    const MaskedQuery masked(*query);
    // The candidates counter lets the search tell whether the chip result it narrowed before still
    // holds.
    return m_search.matches(m_candidates, *query, candidates, [this, &masked](qsizetype position) {
        return accountHoldsQuery(m_index, position, masked);
    });
}

QList<Account> AccountAdminState::filtered() const {
    QList<Account> kept;
    for (const qsizetype position : filteredPositions())
        kept.append(m_index.accounts.at(position));
    return kept;
}

void AccountAdminState::setSearch(const QString &search) {
    // The candidates are left alone: a new search text does not change what the chips narrow to.
    m_filters.search = search;
    Q_EMIT changed();
}

void AccountAdminState::tapYearChip(const QString &year) {
    m_filters.selectedYear = choiceAfterChipTap(m_filters.selectedYear, year);
    candidatesChanged();
    Q_EMIT changed();
}

void AccountAdminState::toggleVerifiedOnly() {
    m_filters.verifiedOnly = !m_filters.verifiedOnly;
    candidatesChanged();
    Q_EMIT changed();
}

void AccountAdminState::toggleUnverifiedOnly() {
    m_filters.unverifiedOnly = !m_filters.unverifiedOnly;
    candidatesChanged();
    Q_EMIT changed();
}

void AccountAdminState::toggleScope(UserScope scope) {
    // Toggles membership: a scope that was not removed gets added.
    if (!m_filters.selectedScopes.removeOne(scope))
        m_filters.selectedScopes.append(scope);
    candidatesChanged();
    Q_EMIT changed();
}

void AccountAdminState::tapHeader(int column) {
    const SortState next = sortAfterHeaderTap(m_sort, column, accountColumnSortable(column));
    // A tap that leaves the sort unchanged emits nothing.
    if (next == m_sort)
        return;
    m_sort = next;
    // Sorts the current order rather than load order.
    m_order = accountSortOrder(m_index, m_order, m_sort.column, m_sort.ascending);
    candidatesChanged();
    Q_EMIT changed();
}

} // namespace quorvel::app::admin
