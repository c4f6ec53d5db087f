#pragma once

#include "app/core/model/instant.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace quorvel::app::overview {

// The local calendar days counted back from `today`: day 0 is today, day k
// the k-th day before it, up to `days` - 1. The edges are local midnights,
// so a day lasts 23 or 25 hours across a change of daylight-saving time and
// no instant moves to a neighbouring day.
class DayWindow {
public:
    static constexpr int kFuture = -1;

    DayWindow(QDate today, int days);

    QDate today() const { return m_today; }
    int days() const { return int(m_starts.size()) - 1; }
    // Days from the instant's local date back to today: kFuture after today,
    // days() for any date before the window.
    int daysBack(Instant instant) const;

private:
    QDate m_today;
    // m_starts[0]: the start of tomorrow; m_starts[k]: the start of day k - 1.
    std::vector<qint64> m_starts;
};

// The instants per day of the window, indexed by days back.
QList<int> countByDay(const QList<Instant> &instants, const DayWindow &window);

// The trend of per-day counts (indexed by days back, at least 2 n long):
// the last n days against the n days before them. None when both are 0, 1.0
// when only the earlier ones are 0.
std::optional<double> trendOf(const QList<int> &byDay, int n);
// The last n days of per-day counts (indexed by days back), oldest first.
QList<int> seriesOf(const QList<int> &byDay, int n);

// The same over instants: days today - (n - 1) .. today against
// today - (2n - 1) .. today - n; instants after today count in neither.
std::optional<double> trendRatio(const QList<Instant> &instants, int n, QDate today);
// n counts, position 0 the day today - (n - 1), position n - 1 today.
QList<int> dailyCounts(const QList<Instant> &instants, int n, QDate today);

// Whether the local dates of start and end enclose `day`; a range whose end
// date lies before its start date never is.
bool isActiveOn(QDate day, Instant start, Instant end);

struct TrendInfo {
    bool positive = false;
    QString text; // "+100% vs 7T", "-25% vs 30T"

    friend bool operator==(const TrendInfo &, const TrendInfo &) = default;
};

// The shown form of a trend: its percentage rounded, halves away from zero.
std::optional<TrendInfo> trendLabel(std::optional<double> trend, int n);

} // namespace quorvel::app::overview
