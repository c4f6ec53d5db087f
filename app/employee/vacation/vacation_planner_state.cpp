/*
 * Loads the vacation planner data through a CachedResource and turns each result into the
 * VacationPlannerData that the screen reads. The backend source stores the own requests as a CBOR
 * array copy, and it fetches the account, this year's requests and the own requests to build the
 * figures. Every shown value goes through show, which emits changed. initVacationPlanner restores
 * the copy and then starts a load, and loadVacationPlanner reports each outcome through
 * loadFinished.
 */
#include "app/employee/vacation/vacation_planner_state.h"

#include "app/core/api/api_service.h"
#include "app/employee/vacation/vacation_log.h"
#include "app/employee/vacation/vacation_rules.h"

namespace quorvel::app {

namespace {

QCoro::Task<VacationPlannerValue> fetchPlanner(ApiService &api, std::function<QDate()> today) {
    // The year is read once, before the fetches start, so every fetch concerns the same year.
    const int year = today().year();
    // All three run side by side; any failure applies nothing of the others.
    QCoro::Task<Account> me = api.fetchMe();
    QCoro::Task<QList<VacationRequest>> ofYear = api.fetchVacationsOfYear(year);
    QCoro::Task<QList<VacationRequest>> own = api.fetchMyVacations();
    const Account account = co_await std::move(me);
    const QList<VacationRequest> yearList = co_await std::move(ofYear);
    QList<VacationRequest> ownList = co_await std::move(own);
    // totalDays is the account's holidayDays as an int. plannedDays is computed from this year's
    // requests, not from the own list.
    co_return VacationPlannerValue{std::move(ownList), int(account.holidayDays),
                                   plannedVacationDays(yearList)};
}

CachedSource<VacationPlannerValue> backendSource(ApiService &api, std::function<QDate()> today) {
    CachedSource<VacationPlannerValue> source;
    // The copy holds the own requests only; the figures come with the backend.
    source.readCopy = copyReader<VacationPlannerValue, QCborArray>(
        &OfflineCache::loadVacationCache, [](const QCborArray &copy) {
            VacationPlannerValue value;
            for (const QCborValue &element : copy)
                value.requests.append(vacationRequestFromJson(element.toMap()));
            return value;
        });
    source.fetch = alwaysShown<VacationPlannerValue>(
        [&api, today = std::move(today)]() { return fetchPlanner(api, today); });
    // Only the requests are written; the figures are never stored.
    source.writeCopy = copyWriter<VacationPlannerValue, QCborArray>(
        &OfflineCache::saveVacationCache, [](const VacationPlannerValue &value) {
            QCborArray elements;
            for (const VacationRequest &request : value.requests)
                elements.append(vacationRequestToCacheJson(request));
            return elements;
        });
    return source;
}

CacheLog vacationLog() {
    // The two prefixes mark copy errors and load errors in the lcVacation category.
    return cacheLog(&lcVacation, QStringLiteral("Fehler Urlaub-Cache: "),
                    QStringLiteral("Fehler Urlaub-Load: "));
}

} // namespace

VacationPlannerState::VacationPlannerState(ApiService &api, std::function<QDate()> today, QObject *parent)
    : VacationPlannerState(backendSource(api, std::move(today)), parent) {}

// m_data is declared before m_planner, so it already exists when m_planner's callback calls show.
VacationPlannerState::VacationPlannerState(CachedSource<VacationPlannerValue> source, QObject *parent)
    : QObject(parent)
    , m_planner(
          std::move(source),
          [this](const VacationPlannerValue &value, CacheOrigin origin) { show(value, origin); },
          vacationLog()) {}

void VacationPlannerState::show(const VacationPlannerValue &value, CacheOrigin origin) {
    // The list is replaced for a copy as well as for a backend result.
    m_data.requests = value.requests;
    // The copy has no figures: they stay as they are.
    if (origin == CacheOrigin::Backend) {
        m_data.totalDays = value.totalDays;
        m_data.plannedDays = value.plannedDays;
    }
    // Any shown value ends the loading state.
    m_data.loading = false;
    Q_EMIT changed();
}

QCoro::Task<> VacationPlannerState::initVacationPlanner() {
    QCoro::Task<CacheOutcome> restoring = m_planner.restore();
    const CacheOutcome restored = co_await std::move(restoring);
    // When the outcome is Closed, the coroutine returns without emitting any signal.
    if (restored == CacheOutcome::Closed)
        co_return;
    // A copy that cannot be read is no copy; the backend answers next.
    Q_EMIT copyRead(restored == CacheOutcome::Shown);
    // The load starts only after copyRead has been emitted, and it is not awaited.
    QCoro::Task<> loading = loadVacationPlanner();
}

QCoro::Task<> VacationPlannerState::loadVacationPlanner() {
    QCoro::Task<CacheOutcome> refreshing = m_planner.refresh();
    const CacheOutcome outcome = co_await std::move(refreshing);
    if (outcome == CacheOutcome::Closed)
        co_return;
    if (outcome == CacheOutcome::Failed) {
        // No message: the figures and the list keep what they showed.
        m_data.loading = false;
        Q_EMIT changed();
    }
    // ok is true only for Shown; every outcome other than Closed reaches this line.
    Q_EMIT loadFinished(outcome == CacheOutcome::Shown);
}

void VacationPlannerState::showPlannerData(QList<VacationRequest> requests, int totalDays, int plannedDays) {
    // Counted as a backend result, so the figures are replaced too.
    show(VacationPlannerValue{std::move(requests), totalDays, plannedDays}, CacheOrigin::Backend);
}

void VacationPlannerState::close() {
    m_planner.close();
}

} // namespace quorvel::app
