#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::app {

class Preferences;

// The calendar's view state as the preferences store keeps it across runs.
inline constexpr char kCalendarSelectedDayKey[] = "calendar_selected_day"; // integer ms
inline constexpr char kCalendarFocusedDayKey[] = "calendar_focused_day";   // integer ms
inline constexpr char kCalendarTypeFiltersKey[] = "calendar_type_filters"; // list of texts
inline constexpr char kCalendarSearchQueryKey[] = "calendar_search_query"; // text

// One value per key; none where nothing (readable) is stored.
struct CalendarViewState {
    std::optional<QDate> selectedDay;
    std::optional<QDate> focusedDay;
    std::optional<QStringList> typeFilters;
    std::optional<QString> searchQuery;

    friend bool operator==(const CalendarViewState &, const CalendarViewState &) = default;
};

// Days are stored as the milliseconds of their local midnight and read back as
// the local date of the stored instant, so a day comes back as the same date
// in every time zone. Counts outside ±8.64e15 ms read as nothing.
qint64 calendarDayToMSecs(QDate day);
std::optional<QDate> calendarDayFromMSecs(qint64 msecs);

// The values of `preferred`, and those of `fallback` where `preferred` has none.
CalendarViewState mergedCalendarViewState(const CalendarViewState &preferred,
                                          const CalendarViewState &fallback);

// A value of another kind than its key's reads as nothing.
CalendarViewState readCalendarViewState(const Preferences &store);

// Writes the values present, one after the other (selected day, focused day,
// filters, search); a selected day of none leaves the stored one. Throws what
// the store throws.
QCoro::Task<> writeCalendarViewState(std::shared_ptr<Preferences> store, CalendarViewState state);

} // namespace quorvel::app
