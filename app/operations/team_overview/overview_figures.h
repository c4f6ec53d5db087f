#pragma once

#include "app/core/model/account.h"
#include "app/core/records/service_entry.h"
#include "app/core/records/sick_note.h"
#include "app/core/records/vacation_request.h"
#include "app/operations/team_overview/overview_days.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace quorvel::app::overview {

// The four lists of one load.
struct TeamOverviewData {
    QList<Account> accounts;
    QList<VacationRequest> vacations;
    QList<SickNote> sickNotes;
    QList<ServiceEntry> services;
};

// Today's counters. Technicians are the accounts that hold TECHNICIAN or a
// scope implying it (the administrator scopes).
struct TodayCounters {
    int technicians = 0;
    int openVacations = 0; // status exactly PENDING or NEW
    int sickToday = 0;
    int vacationToday = 0;
    int services = 0;
    int pendingServices = 0; // status PENDING in any letter case

    friend bool operator==(const TodayCounters &, const TodayCounters &) = default;
};
TodayCounters todayCounters(const TeamOverviewData &data, QDate today);

// The KPI cards, in their order on the page.
enum class Kpi { Technicians, Sick, Vacations, Services };
inline constexpr int kKpiCount = 4;
inline constexpr std::array<Kpi, kKpiCount> kKpis{Kpi::Technicians, Kpi::Sick, Kpi::Vacations, Kpi::Services};

// Days kept per day: two windows of the longest period.
inline constexpr int kHistoryDays = 60;
inline constexpr int kTimelineLimit = 8;
inline constexpr int kRankingLimit = 5;

enum class TimelineKind { Service, Vacation, Sick };
struct TimelineItem {
    TimelineKind kind = TimelineKind::Service;
    QString title;
    QString subtitle;

    friend bool operator==(const TimelineItem &, const TimelineItem &) = default;
};

// Everything the page counts per day, from one pass over the lists for one
// "today"; a period switch only reads it.
class OverviewFigures {
public:
    OverviewFigures() = default;
    OverviewFigures(const TeamOverviewData &data, QDate today);

    QDate today() const { return m_today; }
    // Per days back (0 = today .. kHistoryDays - 1): the instants of a KPI
    // (created of the technicians, start of the sick notes and vacation
    // requests, created of the service entries).
    const QList<int> &kpiByDay(Kpi kpi) const { return m_kpiByDay.at(std::size_t(kpi)); }
    // Per days back: services created that day plus every absence on each
    // day of its range, whatever its status.
    const QList<int> &activityByDay() const { return m_activityByDay; }
    // Services created today, vacation requests and sick notes active today,
    // in this order, each group in list order; the first kTimelineLimit.
    const QList<TimelineItem> &timeline() const { return m_timeline; }
    int timelineTotal() const { return m_timelineTotal; }
    // Service entries created on the days firstBack .. lastBack back, per
    // accountId and per raw type.
    QHash<QString, int> countsByTechnician(int firstBack, int lastBack) const;
    QHash<QString, int> countsByType(int firstBack, int lastBack) const;

private:
    struct Keyed {
        QHash<QString, int> slotOf;
        QList<QString> keys;
        std::vector<std::array<int, kHistoryDays>> byDay;
        void add(const QString &key, int back);
        QHash<QString, int> counts(int firstBack, int lastBack) const;
    };

    QDate m_today;
    std::array<QList<int>, kKpiCount> m_kpiByDay;
    QList<int> m_activityByDay;
    QList<TimelineItem> m_timeline;
    int m_timelineTotal = 0;
    Keyed m_byTechnician;
    Keyed m_byType;
};

// The heatmap: one square per day, oldest first.
struct HeatDay {
    QDate day;
    int count = 0;
};
QList<HeatDay> heatmapDays(const OverviewFigures &figures, int n);
// "dd.MM · count Aktivitäten".
QString heatTooltip(const HeatDay &day);
// How far a square is blended towards the primary colour: 0 when nothing counts.
double heatShare(int count, int maxCount);

struct RankingRow {
    QString key;
    QString label;
    int count = 0;
    int share = 0;              // percent of the list's total, rounded
    std::optional<bool> rising; // none without a count in the previous window
};
struct Ranking {
    QList<RankingRow> rows; // the first kRankingLimit, largest count first
    int total = 0;          // over every key, not only the rows shown
};
// Current and previous counts per key into rows; equal counts by key.
Ranking rankingRows(const QHash<QString, int> &current, const QHash<QString, int> &previous,
                    const std::function<QString(const QString &key)> &label);
// "3 · 75%".
QString rankingCountText(const RankingRow &row);
// The current window: days 0 .. n - 1 back; the previous: n .. 2n - 1.
QHash<QString, int> currentCountsByTechnician(const OverviewFigures &figures, int n);
QHash<QString, int> previousCountsByTechnician(const OverviewFigures &figures, int n);
QHash<QString, int> currentCountsByType(const OverviewFigures &figures, int n);
QHash<QString, int> previousCountsByType(const OverviewFigures &figures, int n);

// accountId -> "firstname lastname", trimmed.
QHash<QString, QString> technicianNames(const QList<Account> &accounts);
// "Unbekannt" for an id of no account.
QString nameForTechnicianId(const QHash<QString, QString> &names, const QString &id);

// The KPI grid by the width available to it: 4 columns above 1200 px, 3
// above 900, else 2; cells 1.45 times as wide as high below 520 px, else 2.1.
int kpiColumns(qreal width);
qreal kpiCellRatio(qreal width);
inline constexpr int kKpiGap = 16;

// What a KPI card shows and where it leads.
struct KpiSpec {
    Kpi kpi;
    QString label;
    int page; // the admin shell's page a tap selects
    QString historyTitle;
};
KpiSpec kpiSpec(Kpi kpi);

struct KpiFigure {
    Kpi kpi = Kpi::Technicians;
    int value = 0;
    std::optional<TrendInfo> trend;
    QList<int> series;
};

// The page's figures at one redraw.
struct TeamOverviewView {
    int periodDays = 7;
    TodayCounters counters;
    std::array<KpiFigure, kKpiCount> kpis;
    QList<TimelineItem> timeline;
    QList<HeatDay> heatmap;
    int heatMax = 0;
    Ranking technicians;
    Ranking types;
};

} // namespace quorvel::app::overview
