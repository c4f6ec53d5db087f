/*
 * Loads the vacation page's data and keeps its filters and sort. A load fetches the requests and
 * the accounts, builds the index off the UI thread, runs the optional index pass there, and then
 * applyIndex replaces the index, bumps the generation and recomputes the sort order. Filter and
 * sort setters bump the candidate counter, so the narrowing search starts over. Every change ends
 * with changed().
 */
#include "app/admin/vacations/vacation_admin_state.h"

#include "app/admin/common/admin_log.h"
#include "app/admin/common/off_thread.h"
#include "app/core/api/joined_calls.h"
#include "app/core/model/errors.h"

#include <QPointer>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <exception>
#include <utility>

namespace quorvel::app::admin {

VacationAdminState::VacationAdminState(VacationServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_load(QStringLiteral("Fehler beim Laden der Urlaubsdaten: "), this) {
    // Changes of the loading flag also emit changed(), so the page redraws its loading state.
    connect(&m_load, &ListLoadSequence::loadingChanged, this, &VacationAdminState::changed);
    connect(&m_load, &ListLoadSequence::failed, this, &VacationAdminState::loadFailed);
}

// Both lists at once, then the index with the requesters, off the UI
// thread. Runs on copies of the callables, so it outlives a closed page.
QCoro::Task<VacationIndex> VacationAdminState::fetchIndexed(VacationServices services, IndexPass pass) {
    try {
        co_await QCoro::sleepFor(std::chrono::milliseconds(kLoadDelayMs));
        // Both tasks are created before either is awaited.
        QCoro::Task<QList<VacationRequest>> requestsTask = services.fetchVacations();
        QCoro::Task<QList<Account>> accountsTask = services.fetchAccounts();
        QList<VacationRequest> requests;
        QList<Account> accounts;
        std::exception_ptr failure;
        // awaitJoined records an error in `failure` instead of throwing, so the accounts task is
        // still awaited. The first error is raised only after both calls have finished.
        QCoro::Task<> first = awaitJoined(std::move(requestsTask), requests, failure);
        co_await std::move(first);
        QCoro::Task<> second = awaitJoined(std::move(accountsTask), accounts, failure);
        co_await std::move(second);
        if (failure)
            std::rethrow_exception(failure);
        // The lambda owns moved copies of the lists and the pass. The index and the pass's work
        // never run on the UI thread.
        QCoro::Task<VacationIndex> indexing = offThread(
            [requests = std::move(requests), accounts = std::move(accounts), pass = std::move(pass)]() {
                VacationIndex index = vacationIndex(requests, accountsById(accounts));
                if (pass)
                    pass(index);
                return index;
            });
        VacationIndex index = co_await std::move(indexing);
        co_return index;
    } catch (const std::exception &error) {
        // Logs the error and rethrows it unchanged, so the load sequence still reports it through
        // failed().
        qCWarning(lcAdmin).noquote() << u"Fehler Urlaub-Admin: " % errorText(error);
        throw;
    }
}

QCoro::Task<> VacationAdminState::loadVacationAdminData() {
    // Copies the services and the pass instead of capturing `this`, so the fetch uses no member of
    // the state.
    const VacationServices services = m_services;
    const IndexPass pass = m_indexPass;
    return m_load.loadValue<VacationIndex>([services, pass]() { return fetchIndexed(services, pass); },
                                           [this](VacationIndex index) { applyIndex(std::move(index)); });
}

QCoro::Task<> VacationAdminState::repeatIndexPass() {
    // Taken before the first suspension, because the state may be destroyed or reloaded while the
    // pass runs.
    const QPointer<VacationAdminState> self(this);
    const quint64 generation = m_generation;
    // Without a pass there is nothing to redo, so changed() is not emitted.
    if (!m_indexPass)
        co_return;
    // Works on a copy of the index, so the UI thread's m_index stays readable while the pass runs.
    QCoro::Task<VacationIndex> passing = offThread([index = m_index, pass = m_indexPass]() mutable {
        pass(index);
        return index;
    });
    VacationIndex index = co_await std::move(passing);
    // A load that applied in the meantime raised the generation, and this result belongs to the
    // old requests, so it is dropped.
    if (!self || self->m_generation != generation)
        co_return;
    self->m_index = std::move(index);
    Q_EMIT self->changed();
}

void VacationAdminState::applyIndex(VacationIndex index) {
    m_index = std::move(index);
    ++m_generation;
    // Positions refer to the new requests, so the old order must not be reused.
    m_order = vacationSortOrder(m_index, m_sort.column, m_sort.ascending);
    candidatesChanged();
    Q_EMIT changed();
}

QList<qsizetype> VacationAdminState::filtered(const QDateTime &now) const {
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // With "Aktuell" on, each new `now` (in milliseconds) starts a new scope. For example, redraws
    // at 1000 and 1001 ms bump m_candidates twice, so the search cannot narrow stale matches.
    if (m_filters.currentOnly && nowMs != m_candidatesNowMs) {
        m_candidatesNowMs = nowMs;
        ++m_candidates;
    }
    const auto candidates = [this, &now]() {
        return vacationsPassingChips(m_index, m_order, m_filters, now);
    };
    // Without a usable query, the chip result is returned as it is.
    const std::optional<QString> query = searchQuery(m_filters.search);
    if (!query)
        return candidates();
    const VacationSearch holds(m_index, *query);
    // NarrowingSearch is given the candidate generation and a lazy candidate list. It rebuilds the
    // list only when its cached scope no longer holds.
    return m_search.matches(m_candidates, *query, candidates, holds);
}

void VacationAdminState::setSearch(const QString &search) {
    // The candidates are unchanged, so the search may narrow its previous matches.
    m_filters.search = search;
    Q_EMIT changed();
}

void VacationAdminState::tapYearChip(const QString &year) {
    m_filters.selectedYear = choiceAfterChipTap(m_filters.selectedYear, year);
    candidatesChanged();
    Q_EMIT changed();
}

void VacationAdminState::tapStatusChip(const QString &status) {
    m_filters.statusFilter = choiceAfterChipTap(m_filters.statusFilter, status);
    candidatesChanged();
    Q_EMIT changed();
}

void VacationAdminState::tapTypeChip(const QString &type) {
    m_filters.typeFilter = choiceAfterChipTap(m_filters.typeFilter, type);
    candidatesChanged();
    Q_EMIT changed();
}

void VacationAdminState::toggleCurrentOnly() {
    m_filters.currentOnly = !m_filters.currentOnly;
    candidatesChanged();
    Q_EMIT changed();
}

void VacationAdminState::toggleOpenOnly() {
    m_filters.openOnly = !m_filters.openOnly;
    candidatesChanged();
    Q_EMIT changed();
}

void VacationAdminState::tapHeader(int column) {
    // A tap that leaves the sort unchanged emits nothing and keeps the order.
    const SortState next = sortAfterHeaderTap(m_sort, column, vacationColumnSortable(column));
    if (next == m_sort)
        return;
    m_sort = next;
    m_order = vacationSortOrder(m_index, m_sort.column, m_sort.ascending);
    candidatesChanged();
    Q_EMIT changed();
}

} // namespace quorvel::app::admin
