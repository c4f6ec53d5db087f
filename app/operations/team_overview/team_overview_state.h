#pragma once

#include "app/admin/common/list_load.h"
#include "app/operations/team_overview/overview_figures.h"

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <optional>

namespace quorvel::app::overview {

// Where the page gets its four lists.
struct TeamOverviewServices {
    std::function<QCoro::Task<QList<Account>>()> fetchAccounts;
    std::function<QCoro::Task<QList<VacationRequest>>()> fetchVacations;
    std::function<QCoro::Task<QList<SickNote>>()> fetchSickNotes;
    std::function<QCoro::Task<QList<ServiceEntry>>()> fetchServices;
};

// The four lists requested together; the first failure fails the whole,
// after all four have ended.
QCoro::Task<TeamOverviewData> fetchTeamOverviewData(TeamOverviewServices services);

// The state of the team overview, Widgets-free: the lists of the last load
// that applied, today's counters of that load, the period and the trends and
// series computed for it. Loads are numbered: only the newest started one
// applies its lists and ends the loading state. A failed load keeps the
// previous figures and sets loadFailed() until a load succeeds. Every change
// emits changed().
class TeamOverviewState : public QObject {
    Q_OBJECT
public:
    static constexpr int kShortPeriod = 7;
    static constexpr int kLongPeriod = 30;

    // `now` gives the local time (the toolkit's clock on the page).
    TeamOverviewState(TeamOverviewServices services, std::function<QDateTime()> now,
                      QObject *parent = nullptr);

    QCoro::Task<> loadTeamOverview();
    // Stores the lists, counts for `today`, then recomputeTrends().
    void applyTeamOverviewData(TeamOverviewData data, QDate today);
    // The trends and series of the current period, for today.
    void recomputeTrends();
    // 7 or 30; recomputes without a request.
    void setPeriodDays(int days);

    bool isLoading() const { return m_load.isLoading(); }
    bool hasData() const { return m_hasData; }
    bool loadFailed() const { return m_failed; }
    int periodDays() const { return m_periodDays; }
    const TeamOverviewData &data() const { return m_data; }
    const TodayCounters &counters() const { return m_counters; }
    std::optional<double> trend(Kpi kpi) const { return m_trends.at(std::size_t(kpi)); }
    const QList<int> &series(Kpi kpi) const { return m_series.at(std::size_t(kpi)); }

    // The figures at a redraw: counters and trends as computed, timeline,
    // heatmap and rankings for the current day.
    TeamOverviewView view() const;
    // The KPI's last 7 and 30 days, whatever the period.
    struct History {
        QList<int> last7;
        QList<int> last30;
    };
    History history(Kpi kpi) const;

Q_SIGNALS:
    void changed();

private:
    QDate today() const { return m_now().date(); }
    const OverviewFigures &figuresFor(QDate today) const;

    TeamOverviewServices m_services;
    std::function<QDateTime()> m_now;
    admin::ListLoadSequence m_load;
    bool m_hasData = false;
    bool m_failed = false;
    int m_periodDays = kShortPeriod;
    TeamOverviewData m_data;
    QHash<QString, QString> m_names;
    TodayCounters m_counters;
    std::array<std::optional<double>, kKpiCount> m_trends{};
    std::array<QList<int>, kKpiCount> m_series{};
    // The per-day counts of the lists for one day, built again when the day
    // or the lists change.
    mutable std::optional<OverviewFigures> m_figures;
};

} // namespace quorvel::app::overview
