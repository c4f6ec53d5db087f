/*
 * Holds the calendar's fixed day range and the rules that turn entries into per-day lists.
 * calendarDaySpans maps each entry's start and end instants to a clipped range of local dates.
 * LocalDates does that mapping, either by arithmetic on a table of zone offsets or through a
 * per-quarter-hour date cache. buildCalendarDayIndex filters the entries and files each passing
 * entry under every day of its span in one flat array. CalendarDayIndex then answers a day's
 * entries or count by the day's offset from calendarFirstDay. Small helpers give day keys, type
 * chips, the planning window, the next holiday start and arrow-key moves.
 */
#include "app/operations/calendar/calendar_rules.h"

#include "app/operations/calendar/bae_planning.h"

#include <QTimeZone>

#include <algorithm>
#include <vector>

namespace quorvel::app {

// Every day offset in this file counts from this day. The range through calendarLastDay holds 2557
// days.
QDate calendarFirstDay() {
    return QDate(2024, 1, 1);
}

QDate calendarLastDay() {
    return QDate(2030, 12, 31);
}

// m_starts holds one bound more than there are days, so day d's positions run from m_starts[d] up
// to m_starts[d+1]. For example, starts {0,2,2,5} give day 0 positions 0–1, day 1 none, and day 2
// positions 2–4. An invalid day, a day out of range or an empty m_starts gives an empty list.
QList<CalendarEntry> CalendarDayIndex::value(QDate day) const {
    QList<CalendarEntry> list;
    const qint64 offset = calendarFirstDay().daysTo(day);
    if (!day.isValid() || offset < 0 || offset + 1 >= m_starts.size())
        return list;
    list.reserve(m_starts.at(offset + 1) - m_starts.at(offset));
    for (qint32 i = m_starts.at(offset); i < m_starts.at(offset + 1); ++i)
        list.append(m_entries.at(m_positions.at(i)));
    return list;
}

qsizetype CalendarDayIndex::count(QDate day) const {
    const qint64 offset = calendarFirstDay().daysTo(day);
    if (!day.isValid() || offset < 0 || offset + 1 >= m_starts.size())
        return 0;
    return m_starts.at(offset + 1) - m_starts.at(offset);
}

// Lists, in date order, each day with at least one filed entry.
QList<QDate> CalendarDayIndex::days() const {
    QList<QDate> days;
    for (qsizetype d = 0; d + 1 < m_starts.size(); ++d) {
        if (m_starts.at(d + 1) > m_starts.at(d))
            days.append(calendarFirstDay().addDays(d));
    }
    return days;
}

// Pads by hand to yyyy-MM-dd, so 2024-03-05 stays 2024-03-05 and year 999 becomes 0999.
QString calendarDayKey(QDate day) {
    return QString::number(day.year()).rightJustified(4, u'0') + u'-' +
           QString::number(day.month()).rightJustified(2, u'0') + u'-' +
           QString::number(day.day()).rightJustified(2, u'0');
}

const QStringList &calendarTypeChips() {
    static const QStringList chips{QStringLiteral("BAE"), QStringLiteral("OVERRIDE"), QStringLiteral("SICK"),
                                   QStringLiteral("HOLIDAY")};
    return chips;
}

// Runs from the earliest technician start, or the focused month's first day if there is none, to
// the day before the same date twelve months on. Focused 2025-03-17 gives an end of 2026-02-28.
PlanningWindow calendarPlanningWindow(const QList<Account> &accounts, QDate focusedDay) {
    const QDate firstOfMonth(focusedDay.year(), focusedDay.month(), 1);
    const QDate from = earliestTechnicianStart(accounts).value_or(firstOfMonth);
    const QDate to = firstOfMonth.addMonths(12).addDays(-1);
    // Planned days outside the month calendar can never be shown; without the
    // bound an account without a creation date (the epoch) would plan every
    // day since 1970 after each load.
    return {std::max(from, calendarFirstDay()), std::min(to, calendarLastDay())};
}

namespace {
constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kEpochDay = 2'440'588; // the Julian day of 1970-01-01
// Instants within two days of an offset change skip the table arithmetic in instantAt.
constexpr qint64 kNearChangeMs = 2 * kDayMs;

// Rounds toward negative infinity for positive b, unlike /. floorDiv(-1, 900000) is -1, so
// instants before 1970 fall into the right quarter or day.
qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - (a % b < 0 ? 1 : 0);
}
} // namespace

// Gives the quarter-hour number since the epoch; 00:20 UTC on 1970-01-01 is quarter 1. It keys the
// date cache outside the table, so every instant in one quarter hour shares one cached date.
qint64 LocalDates::quarterOf(Instant instant) {
    constexpr qint64 kQuarterHour = 15 * 60 * 1000;
    return floorDiv(instant.toMSecsSinceEpoch(), kQuarterHour);
}

// Runs at most once per LocalDates, because the flag is set before any early return. It builds a
// sorted list of (UTC ms, offset) rows, with a first row for the offset at the table's start
// followed by each transition. On any disagreement with QDateTime's local time, the list is
// emptied.
void LocalDates::readOffsets() {
    m_offsetsRead = true;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid() || !zone.hasTransitions())
        return;
    // The table spans 2023-12-29 00:00 UTC up to 2031-01-04 00:00 UTC: three days before the first
    // day and four after the last.
    m_tableFrom = (calendarFirstDay().toJulianDay() - kEpochDay - 3) * kDayMs;
    m_tableTo = (calendarLastDay().toJulianDay() - kEpochDay + 4) * kDayMs;
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(m_tableFrom, Qt::UTC);
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(m_tableTo, Qt::UTC);
    m_changes.push_back({m_tableFrom, zone.offsetFromUtc(from)});
    for (const QTimeZone::OffsetData &change : zone.transitions(from, to))
        m_changes.push_back({change.atUtc.toMSecsSinceEpoch(), change.offsetFromUtc});
    // The table stands in for the C library only where the two agree: at
    // both ends and on each side of every change.
    std::vector<qint64> probes{m_tableFrom, m_tableTo - 1};
    for (std::size_t i = 1; i < m_changes.size(); ++i) {
        probes.push_back(m_changes[i].at - 1);
        probes.push_back(m_changes[i].at);
    }
    for (const qint64 ms : probes) {
        if (QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc() != offsetAt(ms)) {
            m_changes.clear();
            return;
        }
    }
}

// Takes the offset of the last row at or before ms, or the first row's offset for anything
// earlier. m_changes must not be empty.
int LocalDates::offsetAt(qint64 ms) const {
    const auto after = std::upper_bound(m_changes.cbegin(), m_changes.cend(), ms,
                                        [](qint64 at, const Change &change) { return at < change.at; });
    return after == m_changes.cbegin() ? m_changes.front().offset : std::prev(after)->offset;
}

// Starts past the first row, which marks the table's start rather than a change. It finds the
// first change at or after ms − 2 days and reports true if that change is no later than ms + 2
// days.
bool LocalDates::nearChange(qint64 ms) const {
    const auto next = std::lower_bound(m_changes.cbegin() + 1, m_changes.cend(), ms - kNearChangeMs,
                                       [](const Change &change, qint64 at) { return change.at < at; });
    return next != m_changes.cend() && next->at <= ms + kNearChangeMs;
}

QDate LocalDates::dateOf(Instant instant) {
    if (!m_offsetsRead)
        readOffsets();
    const qint64 ms = instant.toMSecsSinceEpoch();
    // Adds the offset in force and floors to whole days from the epoch. With +3600 s, 23:30 UTC
    // becomes 00:30 local and so the next date.
    if (inTable(ms))
        return QDate::fromJulianDay(kEpochDay + floorDiv(ms + qint64(offsetAt(ms)) * 1000, kDayMs));
    // Outside the table, QDateTime is asked once per quarter hour. The result goes into m_dates,
    // and the last two quarters are kept in m_recent for a lookup without hashing.
    const qint64 quarter = quarterOf(instant);
    for (const Recent &recent : m_recent) {
        if (recent.quarter == quarter)
            return recent.date;
    }
    auto it = m_dates.constFind(quarter);
    if (it == m_dates.constEnd())
        it = m_dates.insert(quarter, instant.localDate());
    m_recent[m_older] = {quarter, *it};
    // m_older flips between 0 and 1, so each new quarter replaces the slot that was not written
    // last time.
    m_older ^= 1;
    return *it;
}

Instant LocalDates::instantAt(QDate day, QTime time) {
    if (!m_offsetsRead)
        readOffsets();
    // Away from a change the local time exists once, at one offset.
    const qint64 local = (day.toJulianDay() - kEpochDay) * kDayMs + time.msecsSinceStartOfDay();
    // Both probes must lie in the table, with no change nearby, so that the offset found at the
    // wall-time count equals the one at the true instant. At +1 h, local 10:00 becomes 09:00 UTC.
    if (day.isValid() && time.isValid() && inTable(local - kNearChangeMs) && inTable(local + kNearChangeMs) &&
        !nearChange(local))
        return Instant::fromMSecsSinceEpoch(local - qint64(offsetAt(local)) * 1000);
    // Invalid input, days outside the table and times near a change are resolved by QDateTime
    // instead.
    return Instant::fromDateTime(QDateTime(day, time));
}

// Uses a fresh LocalDates per call. Callers making several passes can pass their own to reuse its
// table and cache.
QList<CalendarDaySpan> calendarDaySpans(const QList<CalendarEntry> &entries) {
    LocalDates dates;
    return calendarDaySpans(entries, dates);
}

// Returns one span per entry, in entry order, clipped to the calendar range. An entry from
// 2023-12-30 to 2024-01-02 gives a span of 2024-01-01 to 2024-01-02. An entry wholly outside the
// range keeps a default-constructed span, which buildCalendarDayIndex skips.
QList<CalendarDaySpan> calendarDaySpans(const QList<CalendarEntry> &entries, LocalDates &dates) {
    QList<CalendarDaySpan> spans(entries.size());
    const QDate firstDay = calendarFirstDay();
    const QDate lastDay = calendarLastDay();
    CalendarDaySpan *span = spans.data();
    for (const CalendarEntry &entry : entries) {
        const QDate first = std::max(dates.dateOf(entry.start), firstDay);
        const QDate last = std::min(dates.dateOf(entry.end), lastDay);
        if (first <= last)
            *span = {first, last};
        ++span;
    }
    return spans;
}

namespace {

// The filters of one rebuild. Planned entries share their type and title
// texts, so each distinct text is tested once.
class FilterPass {
public:
    // Types are held by reference, so the list must outlive the pass. They must be upper case, as
    // in calendarTypeChips, because only the entry's type is uppercased. The query is lowered
    // once.
    FilterPass(const QStringList &types, const QString &query)
        : m_types(types)
        , m_query(query.toLower()) {}

    bool passes(const CalendarEntry &entry) {
        if (!m_types.isEmpty() && !remembered(m_typeOk, entry.type, [this](const QString &type) {
                return m_types.contains(type.toUpper());
            }))
            return false;
        return m_query.isEmpty() || remembered(m_titleOk, entry.title, [this](const QString &title) {
                   return title.toLower().contains(m_query);
               });
    }

private:
    template <typename Test>
    static bool remembered(QHash<const void *, bool> &memo, const QString &text, Test test) {
        const void *key = text.constData();
        const auto it = memo.constFind(key);
        if (it != memo.constEnd())
            return *it;
        const bool ok = test(text);
        // Texts that are not shared may live in one place one after the other: only
        // shared ones are keyed by their storage.
        if (!text.isDetached())
            memo.insert(key, ok);
        return ok;
    }

    const QStringList &m_types;
    QString m_query;
    QHash<const void *, bool> m_typeOk;
    QHash<const void *, bool> m_titleOk;
};

} // namespace

// A fresh pass per call, so nothing is remembered between calls. An empty type list and an empty
// query pass every entry.
bool passesCalendarFilters(const CalendarEntry &entry, const QStringList &types, const QString &query) {
    return FilterPass(types, query).passes(entry);
}

// spans must match entries in size and order, as calendarDaySpans gives them. It works as a
// counting sort: entry A on days 0–1 and B on day 1 give counts {1,2}, starts {0,1,3} and
// positions {A,A,B}, so day 1 lists A then B in entry order.
CalendarDayIndex buildCalendarDayIndex(const QList<CalendarEntry> &entries,
                                       const QList<CalendarDaySpan> &spans, const QStringList &types,
                                       const QString &query) {
    CalendarDayIndex index;
    index.m_entries = entries;
    const QDate firstDay = calendarFirstDay();
    const qsizetype dayCount = firstDay.daysTo(calendarLastDay()) + 1;
    FilterPass filter(types, query);
    // With no filter at all, the pass is never called.
    const bool filtered = !types.isEmpty() || !query.isEmpty();
    // Counted first, then filed: one array for all days, no list per day.
    // The loops write through plain pointers: they touch every entry's days.
    std::vector<qint32> counts(std::size_t(dayCount), 0);
    std::vector<qint32> firstOf(std::size_t(entries.size()), -1); // a passing entry's first day
    const CalendarDaySpan *span = spans.constData();
    qsizetype total = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const CalendarDaySpan &s = span[i];
        if (!s.first.isValid() || (filtered && !filter.passes(entries.at(i))))
            continue;
        const qint32 from = qint32(firstDay.daysTo(s.first));
        const qint32 to = qint32(firstDay.daysTo(s.last));
        // firstOf stays −1 for a skipped entry, which marks it for the filing loop without
        // rerunning the filter.
        firstOf[std::size_t(i)] = from;
        for (qint32 day = from; day <= to; ++day)
            ++counts[std::size_t(day)];
        total += to - from + 1;
    }
    index.m_starts.resize(dayCount + 1);
    qint32 *starts = index.m_starts.data();
    qint32 sum = 0;
    for (qsizetype d = 0; d < dayCount; ++d) {
        starts[d] = sum;
        // m_filled counts the days that have at least one entry.
        index.m_filled += counts[std::size_t(d)] > 0 ? 1 : 0;
        sum += counts[std::size_t(d)];
    }
    starts[dayCount] = sum;
    index.m_positions.resize(total);
    qint32 *positions = index.m_positions.data();
    // The cursor starts as a copy of the starts and advances as each day fills, ending at the next
    // day's start.
    std::vector<qint32> cursor(starts, starts + dayCount + 1);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const qint32 from = firstOf[std::size_t(i)];
        if (from < 0)
            continue;
        const qint32 to = qint32(firstDay.daysTo(span[i].last));
        for (qint32 day = from; day <= to; ++day)
            positions[cursor[std::size_t(day)]++] = qint32(i);
    }
    return index;
}

CalendarDayIndex buildCalendarDayIndex(const QList<CalendarEntry> &entries, const QStringList &types,
                                       const QString &query) {
    return buildCalendarDayIndex(entries, calendarDaySpans(entries), types, query);
}

// Takes the earliest-starting HOLIDAY entry, in any case, whose end is after now. A holiday
// already under way therefore counts and gives its past start date. On equal starts, the first
// entry in the list wins.
std::optional<QDate> nextVacationStart(const QList<CalendarEntry> &entries, Instant now) {
    const CalendarEntry *next = nullptr;
    for (const CalendarEntry &entry : entries) {
        if (entry.type.toUpper() != QLatin1String("HOLIDAY") || !(entry.end > now))
            continue;
        if (!next || entry.start < next->start)
            next = &entry;
    }
    if (!next)
        return std::nullopt;
    return next->start.localDate();
}

// Left and Right move one day and Up and Down move one week, matching the seven-column grid. Other
// keys give none, and the result is not clamped to the calendar range.
std::optional<QDate> dayAfterArrowKey(QDate day, int key) {
    switch (key) {
    case Qt::Key_Left:
        return day.addDays(-1);
    case Qt::Key_Right:
        return day.addDays(1);
    case Qt::Key_Up:
        return day.addDays(-7);
    case Qt::Key_Down:
        return day.addDays(7);
    default:
        return std::nullopt;
    }
}

} // namespace quorvel::app
