#pragma once

#include "app/admin/common/list_load.h"
#include "app/core/model/account.h"
#include "app/core/records/calendar_entry.h"
#include "app/operations/calendar/calendar_preferences.h"
#include "app/operations/calendar/calendar_rules.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

class Preferences;

// Where the calendar gets its data: the backend's entries and all accounts.
struct CalendarSource {
    std::function<QCoro::Task<QList<CalendarEntry>>()> fetchCalendar;
    std::function<QCoro::Task<QList<Account>>()> fetchAccounts;
};

// What one load fetched: the backend's entries and all accounts.
struct CalendarLoad {
    QList<CalendarEntry> entries;
    QList<Account> accounts;
};

// Obtains the preferences store; may throw (the calendar then keeps its view
// state in memory only).
using PreferencesOpener = std::function<QCoro::Task<std::shared_ptr<Preferences>>()>;

// The state of the calendar page, Widgets-free: the loaded entries with the
// planned BAE entries, the day index under the type and search filters, the
// selected and the shown day, and the view state kept in the preferences.
// Every change emits changed(), on which the screen redraws; a new day index
// also emits dayIndexChanged().
class CalendarState : public QObject {
    Q_OBJECT
public:
    // `clock` gives "now" (local time). An empty opener uses the platform's store.
    CalendarState(CalendarSource source, std::function<QDateTime()> clock,
                  PreferencesOpener openPreferences = {}, QObject *parent = nullptr);
    ~CalendarState() override;

    // The saved view state is restored and the first load started; neither is
    // awaited, so a restore that ends first shapes the load's window.
    void start();

    QDate focusedDay() const { return m_focusedDay; }
    const std::optional<QDate> &selectedDay() const { return m_selectedDay; }
    const QList<CalendarEntry> &entries() const { return m_entries; }
    const CalendarDayIndex &dayIndex() const { return m_dayIndex; }
    QList<CalendarEntry> dayEntries(QDate day) const { return m_dayIndex.value(day); }
    const QList<Account> &accounts() const { return m_accounts; }
    bool isLoading() const { return m_load.isLoading(); }
    const std::optional<QString> &errorText() const { return m_errorText; }
    // The selected type chips, in the order they were selected.
    const QStringList &typeFilter() const { return m_typeFilter; }
    // The search field's text, and the trimmed text the index was built with.
    const QString &searchText() const { return m_searchText; }
    const QString &searchQuery() const { return m_searchQuery; }
    bool isSearchPending() const { return m_searchDebounce.isActive(); }
    bool calendarFiltersActive() const { return !m_typeFilter.isEmpty() || !m_searchQuery.isEmpty(); }
    // A save of the view state is still being written.
    bool isSaving() const;
    // What this page saved last, for a store that cannot be reached.
    const CalendarViewState &stateMirror() const { return m_mirror; }

    // 200 ms; tests shorten it.
    void setSearchDebounceInterval(int milliseconds) { m_searchDebounce.setInterval(milliseconds); }

    // Fetches entries and accounts together, plans and indexes. A failure
    // keeps the entries and sets errorText(). Only the newest of overlapping
    // loads applies its outcome; loading lasts until that one ends.
    QCoro::Task<> loadCalendar();
    QCoro::Task<> restoreCalendarState();

    void toggleTypeFilter(const QString &type);
    void resetCalendarFilters();
    // The search field changed (typed or set); applied once it stands still.
    void setSearchText(const QString &text);
    // A key press of the month calendar (the screen passes the event on in
    // any case): arrows move the selected day by one or seven days.
    void handleCalendarKey(int key, bool autoRepeat);
    void jumpToDay(QDate day);
    void jumpToToday();
    void jumpToNextWeek(); // seven calendar days after today
    void jumpToNextVacation();
    // The month calendar's callbacks: a tapped day, a newly shown month.
    void selectDay(QDate selected, QDate focused);
    void showMonth(QDate focused);

Q_SIGNALS:
    void changed();
    void dayIndexChanged();
    // The program set the search field's text (restore, reset).
    void searchTextChanged(const QString &text);

private:
    struct Saver;

    void applyCalendarLoad(CalendarLoad load);
    // `entries`: the backend's followed by the planned ones; `dates`: the
    // conversions of the load.
    void applyLoadedCalendar(QList<CalendarEntry> entries, LocalDates &dates);
    void applyViewState(const CalendarViewState &state);
    void rebuildDayIndex();
    void applySearch();
    void setFieldText(const QString &text);
    void onCalendarSearchChanged();
    void moveTo(QDate day);
    void persistCalendarState();

    CalendarSource m_source;
    std::function<QDateTime()> m_clock;
    std::shared_ptr<Saver> m_saver;

    QDate m_focusedDay;
    std::optional<QDate> m_selectedDay;
    QList<CalendarEntry> m_entries;
    QList<CalendarDaySpan> m_spans; // of m_entries, kept until the next load
    CalendarDayIndex m_dayIndex;
    QList<Account> m_accounts;
    std::optional<QString> m_errorText;
    QStringList m_typeFilter;
    QString m_searchText;
    QString m_searchQuery;
    QString m_pendingSearch;
    QTimer m_searchDebounce;
    CalendarViewState m_mirror;
    admin::ListLoadSequence m_load;
};

} // namespace quorvel::app
