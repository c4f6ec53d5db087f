#include "app/operations/calendar/calendar_rules.h"

#include "app/operations/calendar/bae_planning.h"

#include <algorithm>

namespace quorvel::app {

QDate calendarFirstDay() {
    return QDate(2024, 1, 1);
}

QDate calendarLastDay() {
    return QDate(2030, 12, 31);
}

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

QList<QDate> CalendarDayIndex::days() const {
    QList<QDate> days;
    for (qsizetype d = 0; d + 1 < m_starts.size(); ++d) {
        if (m_starts.at(d + 1) > m_starts.at(d))
            days.append(calendarFirstDay().addDays(d));
    }
    return days;
}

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

PlanningWindow calendarPlanningWindow(const QList<Account> &accounts, QDate focusedDay) {
    const QDate firstOfMonth(focusedDay.year(), focusedDay.month(), 1);
    const QDate from = earliestTechnicianStart(accounts).value_or(firstOfMonth);
    const QDate to = firstOfMonth.addMonths(12).addDays(-1);
    // Planned days outside the month calendar can never be shown; without the
    // bound an account without a creation date (the epoch) would plan every
    // day since 1970 after each load.
    return {std::max(from, calendarFirstDay()), std::min(to, calendarLastDay())};
}

QDate LocalDates::dateOf(Instant instant) {
    constexpr qint64 kQuarterHour = 15 * 60 * 1000;
    const qint64 ms = instant.toMSecsSinceEpoch();
    const qint64 quarter = ms / kQuarterHour - (ms % kQuarterHour < 0 ? 1 : 0);
    if (quarter == m_lastQuarter)
        return m_lastDate;
    auto it = m_dates.constFind(quarter);
    if (it == m_dates.constEnd())
        it = m_dates.insert(quarter, instant.localDate());
    m_lastQuarter = quarter;
    m_lastDate = *it;
    return m_lastDate;
}

QList<CalendarDaySpan> calendarDaySpans(const QList<CalendarEntry> &entries) {
    QList<CalendarDaySpan> spans(entries.size());
    LocalDates dates;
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

bool passesCalendarFilters(const CalendarEntry &entry, const QStringList &types, const QString &query) {
    return FilterPass(types, query).passes(entry);
}

CalendarDayIndex buildCalendarDayIndex(const QList<CalendarEntry> &entries,
                                       const QList<CalendarDaySpan> &spans, const QStringList &types,
                                       const QString &query) {
    CalendarDayIndex index;
    index.m_entries = entries;
    const QDate firstDay = calendarFirstDay();
    const qsizetype dayCount = firstDay.daysTo(calendarLastDay()) + 1;
    FilterPass filter(types, query);
    const bool filtered = !types.isEmpty() || !query.isEmpty();
    // Counted first, then filed: one array for all days, no list per day.
    QList<qint32> counts(dayCount, 0);
    QList<qint32> firstOf(entries.size(), -1); // the first day of a passing entry, from the range's start
    qsizetype total = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const CalendarDaySpan &span = spans.at(i);
        if (!span.first.isValid() || (filtered && !filter.passes(entries.at(i))))
            continue;
        const qint32 from = qint32(firstDay.daysTo(span.first));
        const qint32 to = qint32(firstDay.daysTo(span.last));
        firstOf[i] = from;
        for (qint32 day = from; day <= to; ++day)
            ++counts[day];
        total += to - from + 1;
    }
    index.m_starts.resize(dayCount + 1);
    qint32 sum = 0;
    for (qsizetype d = 0; d < dayCount; ++d) {
        index.m_starts[d] = sum;
        index.m_filled += counts.at(d) > 0 ? 1 : 0;
        sum += counts.at(d);
    }
    index.m_starts[dayCount] = sum;
    index.m_positions.resize(total);
    QList<qint32> cursor = index.m_starts;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const qint32 from = firstOf.at(i);
        if (from < 0)
            continue;
        const qint32 to = qint32(firstDay.daysTo(spans.at(i).last));
        for (qint32 day = from; day <= to; ++day)
            index.m_positions[cursor[day]++] = qint32(i);
    }
    return index;
}

CalendarDayIndex buildCalendarDayIndex(const QList<CalendarEntry> &entries, const QStringList &types,
                                       const QString &query) {
    return buildCalendarDayIndex(entries, calendarDaySpans(entries), types, query);
}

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
