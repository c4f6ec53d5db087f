#pragma once

#include "app/core/model/account.h"
#include "app/core/records/calendar_entry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel::app {

class LocalDates;

// A technician's daily BAE capacity and the planned entries of the calendar.
// Pure functions: every day is a local calendar date, and stepping from one
// day to the next is one calendar day, whatever its length in hours.

// What a BAE title says: the technician's full name as written and, when the
// title carries one, the value.
struct BaeAssignment {
    QString name;
    std::optional<qint64> value;

    friend bool operator==(const BaeAssignment &, const BaeAssignment &) = default;
};

// Whole weeks from the onboard date to the day; 0 when the day is earlier.
qint64 rampUpWeeks(QDate onboard, QDate day);

// Bit 0 of the mask is Monday, bit 6 Sunday.
bool worksOnWeekday(qint64 workingDays, QDate day);

// The capacity for one day, 0 or more. From the onboard date on, a new
// technician starts at 5 and gains 1 with every completed week up to the own
// `bae`; days before the onboard date get the full value.
qint64 baeCapacityForDay(const Account &account, QDate day);

// "2025-03-07"; the year as a plain number. Keys of one planning run only.
QString dayKey(QDate day);

// Administrators count too: the scopes above TECHNICIAN imply it.
bool isTechnicianAccount(const Account &account);

// The creation date of the earliest created technician; none without one.
std::optional<QDate> earliestTechnicianStart(const QList<Account> &accounts);

// One planned entry per technician and day from `from` through `to`, by day
// and then in account order, leaving out a technician on the days of an
// absence (SICK, HOLIDAY) or of an override (OVERRIDE, BAE_OVERRIDE) that
// names them.
QList<CalendarEntry> planBaeEntries(const QList<Account> &accounts, const QList<CalendarEntry> &entries,
                                    QDate from, QDate to);

// The same entries appended to `planned` (the calendar's list, after the
// backend's entries), so a load writes each planned entry once.
void appendPlannedBaeEntries(QList<CalendarEntry> &planned, const QList<Account> &accounts,
                             const QList<CalendarEntry> &entries, QDate from, QDate to);
// The same, converting days and instants through the load's `dates`.
void appendPlannedBaeEntries(QList<CalendarEntry> &planned, const QList<Account> &accounts,
                             const QList<CalendarEntry> &entries, QDate from, QDate to, LocalDates &dates);

// Reads "<name> – BAE <value> ..." or "<...BAE...> | <name> [| <value>]".
std::optional<BaeAssignment> parseBaeTitle(const QString &title);

// BAE, BAE_OVERRIDE or OVERRIDE, in any letter case.
bool isBaeType(const QString &type);

// The BAE of a day: each BAE-type entry's own value, else the one in its title.
qint64 dayBaeTotal(const QList<CalendarEntry> &entries);

// The title of a planned entry.
QString plannedBaeTitle(const QString &fullName);

// Optional sign and decimal digits, surrounding white space ignored; no value
// for anything else (the empty text, other characters, out of range).
std::optional<qint64> integerText(QStringView text);

} // namespace quorvel::app
