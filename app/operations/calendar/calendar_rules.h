#pragma once

#include "app/core/model/account.h"
#include "app/core/records/calendar_entry.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <limits>
#include <optional>
#include <vector>

namespace quorvel::app {

// The days the month calendar offers.
QDate calendarFirstDay(); // 2024-01-01
QDate calendarLastDay();  // 2030-12-31

// The days an entry is filed under: its start date through its end date,
// cut to the month calendar's range; none (invalid) when it ends before it
// starts or lies wholly outside the range.
struct CalendarDaySpan {
    QDate first;
    QDate last;
};
// The entries of each calendar day that pass the filters. It files
// positions in the (shared, never copied) list of entries, so a rebuild
// writes one number per entry and day instead of a copy of the entry.
class CalendarDayIndex {
public:
    // The day's entries in the order of the list; empty for any other day.
    QList<CalendarEntry> value(QDate day) const;
    qsizetype count(QDate day) const;
    // The days with at least one entry, ascending.
    QList<QDate> days() const;
    qsizetype size() const { return m_filled; }

    friend bool operator==(const CalendarDayIndex &, const CalendarDayIndex &) = default;

private:
    friend CalendarDayIndex buildCalendarDayIndex(const QList<CalendarEntry> &,
                                                  const QList<CalendarDaySpan> &, const QStringList &,
                                                  const QString &);
    QList<CalendarEntry> m_entries;
    // The positions of all days in one array, day after day; the entries of
    // day d (counted from the range's first day) are those from m_starts[d]
    // to m_starts[d + 1].
    QList<qint32> m_starts;
    QList<qint32> m_positions;
    qsizetype m_filled = 0;
};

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

// The local dates of instants and the instants of local times, for one
// load. Inside the month calendar's range they come from the local zone's
// offsets between its changes, read once from the time zone data and checked
// against the C library's conversion; a time within two days of a change,
// or any time without such a table, is converted by QDateTime. Its dates
// are remembered per quarter hour of UTC: every offset from UTC in use is a
// whole number of quarter hours and changes on a quarter hour, so all
// instants of one quarter hour share their local date.
class LocalDates {
public:
    QDate dateOf(Instant instant);
    // The instant QDateTime(day, time) in local time stands for.
    Instant instantAt(QDate day, QTime time);

private:
    struct Change {
        qint64 at;  // ms since the epoch
        int offset; // seconds east of UTC from `at` on
    };
    void readOffsets();
    bool inTable(qint64 ms) const { return !m_changes.empty() && ms >= m_tableFrom && ms < m_tableTo; }
    int offsetAt(qint64 ms) const;
    bool nearChange(qint64 ms) const;
    static qint64 quarterOf(Instant instant);

    bool m_offsetsRead = false;
    qint64 m_tableFrom = 0;
    qint64 m_tableTo = 0;
    std::vector<Change> m_changes; // the first one opens the table
    // The last two quarters asked for: an entry's start and end alternate.
    struct Recent {
        qint64 quarter = std::numeric_limits<qint64>::min();
        QDate date;
    };
    Recent m_recent[2];
    int m_older = 0;
    QHash<qint64, QDate> m_dates;
};

QList<CalendarDaySpan> calendarDaySpans(const QList<CalendarEntry> &entries);
// The same with the dates a load converted already.
QList<CalendarDaySpan> calendarDaySpans(const QList<CalendarEntry> &entries, LocalDates &dates);

// An empty type list passes every type; `query` is the applied search text,
// matched in lower case against the title.
bool passesCalendarFilters(const CalendarEntry &entry, const QStringList &types, const QString &query);

// Each passing entry under every day from its start date through its end date,
// in the order of `entries`; an entry that ends before it starts is under no
// day. Days outside the month calendar's range are left out. `spans` are the
// entries' calendarDaySpans, kept between rebuilds of one load.
CalendarDayIndex buildCalendarDayIndex(const QList<CalendarEntry> &entries,
                                       const QList<CalendarDaySpan> &spans, const QStringList &types,
                                       const QString &query);
CalendarDayIndex buildCalendarDayIndex(const QList<CalendarEntry> &entries, const QStringList &types,
                                       const QString &query);

// The start date of the HOLIDAY entry that ends after `now` and starts first.
std::optional<QDate> nextVacationStart(const QList<CalendarEntry> &entries, Instant now);

// The day an arrow key moves to (left/right one day, up/down seven); none for
// any other key.
std::optional<QDate> dayAfterArrowKey(QDate day, int key);

} // namespace quorvel::app
