/*
 * Turns instants into counts per local calendar day, counted back from a given today, and derives
 * trends, oldest-first series and trend labels from them. DayWindow precomputes the epoch
 * milliseconds of each local midnight, from tomorrow backwards, and daysBack binary-searches them.
 * countByDay buckets instants through the window. trendOf and seriesOf read the resulting array
 * indexed by days back. trendRatio and dailyCounts chain these into one call, and trendLabel
 * formats a trend for display.
 */
#include "app/operations/team_overview/overview_days.h"

#include <algorithm>
#include <cmath>

namespace quorvel::app::overview {

DayWindow::DayWindow(QDate today, int days)
    : m_today(today) {
    // A negative day count is treated as 0. The window then holds only tomorrow's start, so days()
    // is 0.
    const int count = std::max(days, 0);
    // Writes count + 1 edges to bound count days: k = 0 is tomorrow's start, k = 1 today's. For
    // example, today 10 March with days 2 gives the starts of 11, 10 and 9 March.
    m_starts.reserve(std::size_t(count) + 1);
    // startOfDay: a midnight that a clock change skips starts the day at its first valid time.
    for (int k = 0; k <= count; ++k)
        m_starts.push_back(today.addDays(1 - k).startOfDay().toMSecsSinceEpoch());
}

int DayWindow::daysBack(Instant instant) const {
    const qint64 msecs = instant.toMSecsSinceEpoch();
    // Everything from tomorrow's midnight on lies after today.
    if (msecs >= m_starts.front())
        return kFuture;
    // The starts descend: the first one at or before the instant is its day's.
    const auto day = std::partition_point(m_starts.begin() + 1, m_starts.end(),
                                          [msecs](qint64 start) { return msecs < start; });
    // The partition point is the first start at or before the instant, and index k stands for day
    // k - 1. With starts for 11, 10 and 9 March, noon on 9 March lands on index 2 and gives 1. An
    // earlier instant lands on end, index 3, which gives days(), that is 2.
    return int(day - m_starts.begin()) - 1;
}

QList<int> countByDay(const QList<Instant> &instants, const DayWindow &window) {
    QList<int> counts(window.days(), 0);
    for (const Instant instant : instants) {
        const int back = window.daysBack(instant);
        // Future instants (-1) and instants before the window (days()) are dropped here.
        if (back >= 0 && back < window.days())
            ++counts[back];
    }
    return counts;
}

std::optional<double> trendOf(const QList<int> &byDay, int n) {
    if (n <= 0)
        return std::nullopt;
    long long current = 0;
    long long previous = 0;
    // Days back 0..n-1 go to current and n..2n-1 to previous, reading only as far as byDay
    // reaches. For example, with n = 7, current 10 and previous 8 give (10 - 8) / 8 = 0.25.
    for (int back = 0; back < 2 * n && back < byDay.size(); ++back)
        (back < n ? current : previous) += byDay.at(back);
    if (current == 0 && previous == 0)
        return std::nullopt;
    if (previous == 0)
        return 1.0;
    return double(current - previous) / double(previous);
}

QList<int> seriesOf(const QList<int> &byDay, int n) {
    QList<int> series(std::max(n, 0), 0);
    for (int back = 0; back < n && back < byDay.size(); ++back)
        series[n - 1 - back] = byDay.at(back);
    return series;
}

std::optional<double> trendRatio(const QList<Instant> &instants, int n, QDate today) {
    // The window spans 2n days, so the earlier period is counted as well.
    return trendOf(countByDay(instants, DayWindow(today, 2 * n)), n);
}

QList<int> dailyCounts(const QList<Instant> &instants, int n, QDate today) {
    return seriesOf(countByDay(instants, DayWindow(today, n)), n);
}

bool isActiveOn(QDate day, Instant start, Instant end) {
    return start.localDate() <= day && day <= end.localDate();
}

std::optional<TrendInfo> trendLabel(std::optional<double> trend, int n) {
    if (!trend)
        return std::nullopt;
    TrendInfo info;
    // A trend of exactly 0 counts as positive and shows as "+0% vs 7T".
    info.positive = *trend >= 0;
    // std::round takes halves away from zero.
    const long long percent = std::llround(std::abs(*trend) * 100);
    // The sign is taken before the magnitude is rounded, so -0.125 becomes "-13% vs 7T".
    info.text =
        (info.positive ? u"+" : u"-") + QString::number(percent) + u"% vs " + QString::number(n) + u'T';
    return info;
}

} // namespace quorvel::app::overview
