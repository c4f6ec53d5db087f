#pragma once

#include "app/core/model/account.h"
#include "app/core/records/calendar_entry.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {

// The entries of each calendar day that pass the filters.
using CalendarDayIndex = QHash<QDate, QList<CalendarEntry>>;

// The days the month calendar offers.
QDate calendarFirstDay(); // 2024-01-01
QDate calendarLastDay();  // 2030-12-31

// "2025-03-07"; the year zero-padded to four digits.
QString calendarDayKey(QDate day);

// The type chips, in their order: BAE, OVERRIDE, SICK, HOLIDAY.
const QStringList &calendarTypeChips();

// The days planned after a load: from the earliest technician's creation date
// (the first day of the focused month without a technician) to the last day
// of the month eleven months after the focused one.
struct PlanningWindow {
    QDate from;
    QDate to;
    friend bool operator==(const PlanningWindow &, const PlanningWindow &) = default;
};
PlanningWindow calendarPlanningWindow(const QList<Account> &accounts, QDate focusedDay);

// An empty type list passes every type; `query` is the applied search text,
// matched in lower case against the title.
bool passesCalendarFilters(const CalendarEntry &entry, const QStringList &types, const QString &query);

// Each passing entry under every day from its start date through its end date,
// in the order of `entries`; an entry that ends before it starts is under no
// day. Days outside the month calendar's range are left out.
CalendarDayIndex buildCalendarDayIndex(const QList<CalendarEntry> &entries, const QStringList &types,
                                       const QString &query);

// The start date of the HOLIDAY entry that ends after `now` and starts first.
std::optional<QDate> nextVacationStart(const QList<CalendarEntry> &entries, Instant now);

// The day an arrow key moves to (left/right one day, up/down seven); none for
// any other key.
std::optional<QDate> dayAfterArrowKey(QDate day, int key);

} // namespace quorvel::app
