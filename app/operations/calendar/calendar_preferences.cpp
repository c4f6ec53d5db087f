/*
 * Converts calendar days to and from stored millisecond counts, and moves the calendar's view
 * state between a CalendarViewState and the preferences store. readCalendarViewState fills each
 * field from its own key. mergedCalendarViewState fills one state's gaps from another.
 * writeCalendarViewState awaits one store write per present field, so each write is started only
 * after the previous one has finished.
 */
#include "app/operations/calendar/calendar_preferences.h"

#include "app/core/platform/preferences.h"

#include <QDateTime>

namespace quorvel::app {

namespace {
// 8.64e15 ms is 1e8 days of 86,400,000 ms. Counts past it in either direction read as no day and
// are never handed to QDateTime.
constexpr qint64 kMaxMSecs = 8'640'000'000'000'000;

QString key(const char *name) {
    return QString::fromLatin1(name);
}
} // namespace

// Stores the instant of local midnight, so the count depends on the zone in force when writing.
// calendarDayFromMSecs reads it back in local time.
qint64 calendarDayToMSecs(QDate day) {
    return day.startOfDay().toMSecsSinceEpoch();
}

std::optional<QDate> calendarDayFromMSecs(qint64 msecs) {
    if (msecs < -kMaxMSecs || msecs > kMaxMSecs)
        return std::nullopt;
    // An invalid date from the conversion also reads as none, like an out-of-range count.
    const QDate day = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).date();
    if (!day.isValid())
        return std::nullopt;
    return day;
}

CalendarViewState mergedCalendarViewState(const CalendarViewState &preferred,
                                          const CalendarViewState &fallback) {
    // Each field is taken whole. A preferred empty filter list or empty query is present, so it
    // wins over the fallback.
    CalendarViewState merged = preferred;
    if (!merged.selectedDay)
        merged.selectedDay = fallback.selectedDay;
    if (!merged.focusedDay)
        merged.focusedDay = fallback.focusedDay;
    if (!merged.typeFilters)
        merged.typeFilters = fallback.typeFilters;
    if (!merged.searchQuery)
        merged.searchQuery = fallback.searchQuery;
    return merged;
}

CalendarViewState readCalendarViewState(const Preferences &store) {
    CalendarViewState state;
    // A stored integer that calendarDayFromMSecs rejects leaves the field none, just as a missing
    // key does.
    if (const std::optional<qint64> selected = store.getInt(key(kCalendarSelectedDayKey)))
        state.selectedDay = calendarDayFromMSecs(*selected);
    if (const std::optional<qint64> focused = store.getInt(key(kCalendarFocusedDayKey)))
        state.focusedDay = calendarDayFromMSecs(*focused);
    state.typeFilters = store.getStringList(key(kCalendarTypeFiltersKey));
    state.searchQuery = store.getString(key(kCalendarSearchQueryKey));
    return state;
}

// The store and state are held by the coroutine itself, the store shared and the state by value,
// so both outlive each suspension.
QCoro::Task<> writeCalendarViewState(std::shared_ptr<Preferences> store, CalendarViewState state) {
    if (state.selectedDay) {
        QCoro::Task<bool> writing =
            store->setInt(key(kCalendarSelectedDayKey), calendarDayToMSecs(*state.selectedDay));
        co_await std::move(writing);
    }
    if (state.focusedDay) {
        QCoro::Task<bool> writing =
            store->setInt(key(kCalendarFocusedDayKey), calendarDayToMSecs(*state.focusedDay));
        co_await std::move(writing);
    }
    if (state.typeFilters) {
        QCoro::Task<bool> writing = store->setStringList(key(kCalendarTypeFiltersKey), *state.typeFilters);
        co_await std::move(writing);
    }
    if (state.searchQuery) {
        QCoro::Task<bool> writing = store->setString(key(kCalendarSearchQueryKey), *state.searchQuery);
        co_await std::move(writing);
    }
}

} // namespace quorvel::app
