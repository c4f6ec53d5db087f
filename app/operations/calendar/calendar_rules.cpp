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

namespace {
bool passes(const CalendarEntry &entry, const QStringList &types, const QString &lowerQuery) {
    if (!types.isEmpty() && !types.contains(entry.type.toUpper()))
        return false;
    return lowerQuery.isEmpty() || entry.title.toLower().contains(lowerQuery);
}
} // namespace

bool passesCalendarFilters(const CalendarEntry &entry, const QStringList &types, const QString &query) {
    return passes(entry, types, query.toLower());
}

CalendarDayIndex buildCalendarDayIndex(const QList<CalendarEntry> &entries, const QStringList &types,
                                       const QString &query) {
    CalendarDayIndex index;
    const QString lowerQuery = query.toLower();
    const QDate firstDay = calendarFirstDay();
    const QDate lastDay = calendarLastDay();
    for (const CalendarEntry &entry : entries) {
        if (!passes(entry, types, lowerQuery))
            continue;
        const QDate first = std::max(entry.start.localDate(), firstDay);
        const QDate last = std::min(entry.end.localDate(), lastDay);
        for (QDate day = first; day <= last; day = day.addDays(1))
            index[day].append(entry);
    }
    return index;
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
