/*
 * Loads the team overview's four lists and derives the page's figures from them.
 * fetchTeamOverviewData starts all four requests, then joins them in turn, and rethrows a recorded
 * failure only after every join has ended. TeamOverviewState hands that fetch to its
 * ListLoadSequence, whose success callback runs applyTeamOverviewData. Applying stores the lists,
 * the technician names and today's counters, then recomputes the trends and series for the chosen
 * period. view() and history() read a per-day OverviewFigures cache, which is rebuilt whenever the
 * injected clock's date differs from the cached day.
 */
#include "app/operations/team_overview/team_overview_state.h"

#include "app/core/api/joined_calls.h"

#include <exception>

namespace quorvel::app::overview {

QCoro::Task<TeamOverviewData> fetchTeamOverviewData(TeamOverviewServices services) {
    // All four start before the first is awaited.
    QCoro::Task<QList<Account>> accounts = services.fetchAccounts();
    QCoro::Task<QList<VacationRequest>> vacations = services.fetchVacations();
    QCoro::Task<QList<SickNote>> sickNotes = services.fetchSickNotes();
    QCoro::Task<QList<ServiceEntry>> entries = services.fetchServices();
    TeamOverviewData data;
    std::exception_ptr failure;
    // The joins are awaited one after another, each writing into its field of `data` or into the
    // shared `failure`. A failing list therefore does not keep the remaining joins from running.
    QCoro::Task<> joinAccounts = awaitJoined(std::move(accounts), data.accounts, failure);
    co_await std::move(joinAccounts);
    QCoro::Task<> joinVacations = awaitJoined(std::move(vacations), data.vacations, failure);
    co_await std::move(joinVacations);
    QCoro::Task<> joinSickNotes = awaitJoined(std::move(sickNotes), data.sickNotes, failure);
    co_await std::move(joinSickNotes);
    QCoro::Task<> joinEntries = awaitJoined(std::move(entries), data.services, failure);
    co_await std::move(joinEntries);
    // Rethrown only here, so no partial TeamOverviewData is ever returned.
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

TeamOverviewState::TeamOverviewState(TeamOverviewServices services, std::function<QDateTime()> now,
                                     QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_now(std::move(now))
    , m_load(QStringLiteral("Fehler beim Laden der Dashboard-Stats: ")) {
    // Forwarded so that anything reading isLoading() redraws when the sequence starts or ends a
    // load.
    connect(&m_load, &admin::ListLoadSequence::loadingChanged, this, &TeamOverviewState::changed);
    // A failed load never reaches applyTeamOverviewData, so the previous lists and figures stay
    // and only the failure flag changes.
    connect(&m_load, &admin::ListLoadSequence::failed, this, [this]() {
        m_failed = true;
        Q_EMIT changed();
    });
}

QCoro::Task<> TeamOverviewState::loadTeamOverview() {
    // The fetch lambda holds its own copy of the services rather than reading m_services through
    // `this` while the request runs.
    TeamOverviewServices services = m_services;
    return m_load.loadValue<TeamOverviewData>(
        [services]() { return fetchTeamOverviewData(services); },
        [this](TeamOverviewData data) { applyTeamOverviewData(std::move(data), today()); });
}

void TeamOverviewState::applyTeamOverviewData(TeamOverviewData data, QDate today) {
    m_data = std::move(data);
    m_names = technicianNames(m_data.accounts);
    m_counters = todayCounters(m_data, today);
    // Rebuilt here because the lists changed; figuresFor only compares the day. If `today` is not
    // the clock's date, the recomputeTrends below rebuilds the figures again for the clock's day.
    m_figures.emplace(m_data, today);
    m_hasData = true;
    m_failed = false;
    recomputeTrends();
}

void TeamOverviewState::recomputeTrends() {
    const OverviewFigures &figures = figuresFor(today());
    // Each KPI's trend and series cover the last m_periodDays days of that KPI's per-day counts.
    for (const Kpi kpi : kKpis) {
        const QList<int> &byDay = figures.kpiByDay(kpi);
        m_trends[std::size_t(kpi)] = trendOf(byDay, m_periodDays);
        m_series[std::size_t(kpi)] = seriesOf(byDay, m_periodDays);
    }
    Q_EMIT changed();
}

void TeamOverviewState::setPeriodDays(int days) {
    // Any other value, for example 14, is ignored without recomputing or emitting changed().
    if (days != kShortPeriod && days != kLongPeriod)
        return;
    m_periodDays = days;
    recomputeTrends();
}

const OverviewFigures &TeamOverviewState::figuresFor(QDate day) const {
    // Also rebuilds when the date has moved on since the last build: a page left open over
    // midnight gets the new day's figures at its next view(). The cache is mutable so that const
    // readers can refresh it.
    if (!m_figures || m_figures->today() != day)
        m_figures.emplace(m_data, day);
    return *m_figures;
}

TeamOverviewView TeamOverviewState::view() const {
    const OverviewFigures &figures = figuresFor(today());
    const int n = m_periodDays;
    TeamOverviewView v;
    v.periodDays = n;
    v.counters = m_counters;
    // Indexed by Kpi below, so this order has to follow the order of the Kpi enumerators.
    const std::array<int, kKpiCount> values{m_counters.technicians, m_counters.sickToday,
                                            m_counters.openVacations, m_counters.services};
    for (const Kpi kpi : kKpis) {
        KpiFigure &figure = v.kpis[std::size_t(kpi)];
        figure.kpi = kpi;
        figure.value = values[std::size_t(kpi)];
        // Trend and series come from the arrays filled by recomputeTrends, not from the figures
        // just fetched for the current day.
        figure.trend = trendLabel(trend(kpi), n);
        figure.series = series(kpi);
    }
    v.timeline = figures.timeline();
    v.heatmap = heatmapDays(figures, n);
    // heatMax ends as the largest daily count, and never below the value it started with.
    for (const HeatDay &day : v.heatmap)
        v.heatMax = std::max(v.heatMax, day.count);
    const QHash<QString, QString> &names = m_names;
    // Both rankings compare the current period's counts with the previous period's. Technician ids
    // are shown through the names map, and types are shown as they are.
    v.technicians = rankingRows(currentCountsByTechnician(figures, n), previousCountsByTechnician(figures, n),
                                [&names](const QString &id) { return nameForTechnicianId(names, id); });
    v.types = rankingRows(currentCountsByType(figures, n), previousCountsByType(figures, n),
                          [](const QString &type) { return type; });
    return v;
}

TeamOverviewState::History TeamOverviewState::history(Kpi kpi) const {
    const QList<int> &byDay = figuresFor(today()).kpiByDay(kpi);
    // Both windows are cut from the same per-day list, independent of m_periodDays.
    return {seriesOf(byDay, kShortPeriod), seriesOf(byDay, kLongPeriod)};
}

} // namespace quorvel::app::overview
