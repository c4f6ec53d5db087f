#include "app/operations/calendar/calendar_state.h"

#include "app/core/api/joined_calls.h"
#include "app/core/model/errors.h"
#include "app/core/platform/preferences.h"
#include "app/operations/calendar/bae_planning.h"
#include "app/operations/calendar/calendar_log.h"

#include <QPointer>

#include <exception>
#include <utility>

namespace quorvel::app {

// The store and the saves still to be written. Running writes share it, so a
// save started just before the page closes still reaches the store.
struct CalendarState::Saver {
    PreferencesOpener open;
    std::shared_ptr<Preferences> store;
    std::optional<CalendarViewState> pending;
    bool writing = false;
    bool reportedUnavailable = false;
};

namespace {

// The store, opened once; none when it cannot be obtained. Results go out
// as local copies: QCoro moves from an lvalue given to co_return.
template <typename S> QCoro::Task<std::shared_ptr<Preferences>> preferencesOrNull(std::shared_ptr<S> saver) {
    if (std::shared_ptr<Preferences> open = saver->store)
        co_return open;
    std::shared_ptr<Preferences> opened;
    try {
        QCoro::Task<std::shared_ptr<Preferences>> opening = saver->open();
        opened = co_await std::move(opening);
    } catch (const std::exception &error) {
        // Said once: without a store every save of the page would repeat it.
        if (!std::exchange(saver->reportedUnavailable, true))
            qCDebug(lcCalendar).noquote()
                << QStringLiteral("Einstellungen nicht verfügbar: ") + app::errorText(error);
        co_return std::shared_ptr<Preferences>();
    }
    // Two opens may overlap; the first one stays, so all reads and writes
    // meet in one copy of the store.
    if (!saver->store)
        saver->store = opened;
    std::shared_ptr<Preferences> store = saver->store;
    co_return store;
}

// Writes the pending saves one at a time; a save that comes in meanwhile is
// merged into the next write, so the store ends with the newest values.
template <typename S> QCoro::Task<> writePendingSaves(std::shared_ptr<S> saver) {
    saver->writing = true;
    while (saver->pending) {
        const CalendarViewState next = *std::exchange(saver->pending, std::nullopt);
        QCoro::Task<std::shared_ptr<Preferences>> opening = preferencesOrNull(saver);
        const std::shared_ptr<Preferences> store = co_await std::move(opening);
        if (!store)
            continue;
        try {
            QCoro::Task<> writing = writeCalendarViewState(store, next);
            co_await std::move(writing);
        } catch (const std::exception &error) {
            // A failed save ends silently; the next change writes everything again.
            qCDebug(lcCalendar).noquote()
                << QStringLiteral("Kalenderansicht nicht gespeichert: ") + app::errorText(error);
        }
    }
    saver->writing = false;
}

} // namespace

CalendarState::CalendarState(CalendarSource source, std::function<QDateTime()> clock,
                             PreferencesOpener openPreferences, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_clock(std::move(clock))
    , m_saver(std::make_shared<Saver>())
    , m_load(QStringLiteral("Fehler beim Laden der Termine: ")) {
    // Only the newest load's failure is logged, with the page's own message.
    m_load.setLogsFailures(false);
    connect(&m_load, &admin::ListLoadSequence::loadingChanged, this, &CalendarState::changed);
    connect(&m_load, &admin::ListLoadSequence::failed, this, [this](const QString &message) {
        m_errorText = QStringLiteral("Termine konnten nicht geladen werden.");
        qCDebug(lcCalendar).noquote() << message;
    });
    m_saver->open = openPreferences ? std::move(openPreferences)
                                    : PreferencesOpener([]() { return Preferences::open(); });
    m_focusedDay = m_clock().toLocalTime().date();
    m_selectedDay = m_focusedDay;
    m_searchDebounce.setSingleShot(true);
    m_searchDebounce.setInterval(200);
    connect(&m_searchDebounce, &QTimer::timeout, this, &CalendarState::applySearch);
}

CalendarState::~CalendarState() = default;

void CalendarState::start() {
    restoreCalendarState();
    loadCalendar();
}

namespace {

// Entries and accounts fetched side by side. The callables are copies, so a
// fetch that is still running when the page closes keeps what it was
// started with.
QCoro::Task<CalendarLoad> fetchCalendarLoad(CalendarSource source) {
    QCoro::Task<QList<CalendarEntry>> entriesCall = source.fetchCalendar();
    QCoro::Task<QList<Account>> accountsCall = source.fetchAccounts();
    CalendarLoad load;
    std::exception_ptr failure;
    QCoro::Task<> joinEntries = awaitJoined(std::move(entriesCall), load.entries, failure);
    co_await std::move(joinEntries);
    QCoro::Task<> joinAccounts = awaitJoined(std::move(accountsCall), load.accounts, failure);
    co_await std::move(joinAccounts);
    if (failure)
        std::rethrow_exception(failure);
    co_return load;
}

} // namespace

QCoro::Task<> CalendarState::loadCalendar() {
    // The page redraws at every start, also one while loading already.
    if (m_load.isLoading())
        Q_EMIT changed();
    CalendarSource source = m_source;
    return m_load.loadValue<CalendarLoad>([source]() { return fetchCalendarLoad(source); },
                                          [this](CalendarLoad load) { applyCalendarLoad(std::move(load)); });
}

void CalendarState::applyCalendarLoad(CalendarLoad load) {
    m_accounts = std::move(load.accounts);
    // The window follows the month shown now, a restored one included.
    const PlanningWindow window = calendarPlanningWindow(m_accounts, m_focusedDay);
    QList<CalendarEntry> all = load.entries;
    LocalDates dates;
    appendPlannedBaeEntries(all, m_accounts, load.entries, window.from, window.to, dates);
    applyLoadedCalendar(std::move(all), dates);
}

void CalendarState::applyLoadedCalendar(QList<CalendarEntry> entries, LocalDates &dates) {
    m_entries = std::move(entries);
    m_spans = calendarDaySpans(m_entries, dates);
    rebuildDayIndex();
    m_errorText.reset();
    if (!m_selectedDay)
        m_selectedDay = m_focusedDay;
    Q_EMIT changed();
}

QCoro::Task<> CalendarState::restoreCalendarState() {
    const QPointer<CalendarState> self = this;
    QCoro::Task<std::shared_ptr<Preferences>> opening = preferencesOrNull(m_saver);
    const std::shared_ptr<Preferences> store = co_await std::move(opening);
    if (!self)
        co_return;
    const CalendarViewState stored = store ? readCalendarViewState(*store) : CalendarViewState{};
    // What this page saved while the store was opening is newer than what
    // the store held before: a restore never undoes an early click.
    applyViewState(mergedCalendarViewState(m_mirror, stored));
}

void CalendarState::applyViewState(const CalendarViewState &state) {
    if (state.selectedDay)
        m_selectedDay = *state.selectedDay;
    if (state.focusedDay)
        m_focusedDay = *state.focusedDay;
    if (state.typeFilters) {
        m_typeFilter.clear();
        for (const QString &type : *state.typeFilters) {
            if (!m_typeFilter.contains(type))
                m_typeFilter.append(type);
        }
    }
    if (state.searchQuery && !state.searchQuery->isEmpty()) {
        m_searchQuery = state.searchQuery->trimmed();
        setFieldText(*state.searchQuery);
    }
    // Rebuilt here as well, so restored filters hold even when the restore
    // ends after the first load.
    rebuildDayIndex();
    Q_EMIT changed();
}

void CalendarState::rebuildDayIndex() {
    m_dayIndex = buildCalendarDayIndex(m_entries, m_spans, m_typeFilter, m_searchQuery);
    Q_EMIT dayIndexChanged();
}

void CalendarState::toggleTypeFilter(const QString &type) {
    if (!m_typeFilter.removeOne(type))
        m_typeFilter.append(type);
    rebuildDayIndex();
    Q_EMIT changed();
    persistCalendarState();
}

void CalendarState::resetCalendarFilters() {
    m_typeFilter.clear();
    m_searchQuery.clear();
    setFieldText(QString());
    rebuildDayIndex();
    Q_EMIT changed();
    persistCalendarState();
}

void CalendarState::setFieldText(const QString &text) {
    if (text != m_searchText) {
        m_searchText = text;
        Q_EMIT searchTextChanged(m_searchText);
    }
    onCalendarSearchChanged();
}

void CalendarState::setSearchText(const QString &text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    onCalendarSearchChanged();
}

void CalendarState::onCalendarSearchChanged() {
    const QString trimmed = m_searchText.trimmed();
    if (trimmed == m_searchQuery) {
        // Back at the applied text: what was typed before must not apply late.
        m_searchDebounce.stop();
        return;
    }
    m_pendingSearch = trimmed;
    m_searchDebounce.start();
}

void CalendarState::applySearch() {
    m_searchQuery = m_pendingSearch;
    rebuildDayIndex();
    Q_EMIT changed();
    persistCalendarState();
}

void CalendarState::handleCalendarKey(int key, bool autoRepeat) {
    if (autoRepeat || !m_selectedDay)
        return;
    if (const std::optional<QDate> day = dayAfterArrowKey(*m_selectedDay, key))
        moveTo(*day);
}

void CalendarState::moveTo(QDate day) {
    m_selectedDay = day;
    m_focusedDay = day;
    Q_EMIT changed();
    persistCalendarState();
}

void CalendarState::jumpToDay(QDate day) {
    moveTo(day);
}

void CalendarState::jumpToToday() {
    moveTo(m_clock().toLocalTime().date());
}

void CalendarState::jumpToNextWeek() {
    moveTo(m_clock().toLocalTime().date().addDays(7));
}

void CalendarState::jumpToNextVacation() {
    if (const std::optional<QDate> day = nextVacationStart(m_entries, Instant::fromDateTime(m_clock())))
        moveTo(*day);
}

void CalendarState::selectDay(QDate selected, QDate focused) {
    m_selectedDay = selected;
    m_focusedDay = focused;
    Q_EMIT changed();
    persistCalendarState();
}

void CalendarState::showMonth(QDate focused) {
    // The month view has drawn the month itself; nothing to redraw.
    m_focusedDay = focused;
    persistCalendarState();
}

bool CalendarState::isSaving() const {
    return m_saver->writing || m_saver->pending.has_value();
}

void CalendarState::persistCalendarState() {
    CalendarViewState snapshot;
    snapshot.selectedDay = m_selectedDay;
    snapshot.focusedDay = m_focusedDay;
    snapshot.typeFilters = m_typeFilter;
    snapshot.searchQuery = m_searchQuery;
    m_mirror = mergedCalendarViewState(snapshot, m_mirror);
    m_saver->pending = m_saver->pending ? mergedCalendarViewState(snapshot, *m_saver->pending) : snapshot;
    if (!m_saver->writing)
        writePendingSaves(m_saver);
}

} // namespace quorvel::app
