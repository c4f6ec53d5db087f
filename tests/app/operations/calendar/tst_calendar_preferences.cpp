// The calendar's view state in the preferences store: what is written under
// which key, what a new page restores (defaults, unreadable values, a store
// that cannot be opened), and that a restore never undoes an early change.

#include "app/core/platform/preferences.h"
#include "app/operations/calendar/calendar_preferences.h"
#include "app/operations/calendar/calendar_state.h"
#include "engine/binary_messenger.h"

#include <QCborArray>
#include <QTest>

#include "tests/app/operations/calendar/calendar_fixtures.h"
#include "tests/app/operations/calendar/fake_calendar_backend.h"
#include "tests/support/await.h"
#include "tests/support/fake_preferences.h"

using namespace quorvel;
using namespace quorvel::app;
using quorvel::test::await;

namespace {

// The fixed clock every page reads: defaults and fallbacks land on 2025-03-10, so seeing that date
// after a restore means no stored day was used.
const QDateTime kNow(QDate(2025, 3, 10), QTime(12, 0));
// The keys are converted to QString once, because the fake store indexes values by QString and
// records each call as the method name, a space and the key.
const QString kSelected = QString::fromLatin1(kCalendarSelectedDayKey);
const QString kFocused = QString::fromLatin1(kCalendarFocusedDayKey);
const QString kFilters = QString::fromLatin1(kCalendarTypeFiltersKey);
const QString kSearch = QString::fromLatin1(kCalendarSearchQueryKey);

// Days are stored as the milliseconds of the local start of the day, the same value
// calendarDayToMSecs gives; for example, roundTrip expects the focused-day key to hold
// midnight(2025-04-01) after showMonth(2025-04-01).
qint64 midnight(QDate day) {
    return day.startOfDay().toMSecsSinceEpoch();
}

// One run of the program: a message hub with the in-memory native half, and
// calendar pages that open the store through it.
struct Machine {
    engine::MessageHub hub;
    // The fake sits on the native side of the same hub the pages talk to. Its values outlive any
    // single page, so a second page of one Machine reads what the first one wrote.
    test::FakePreferences preferences{hub.nativeSide()};
    std::shared_ptr<test::FakeCalendarBackend> backend = std::make_shared<test::FakeCalendarBackend>();

    // Each call builds a fresh page over the shared backend and store, with the clock pinned to
    // kNow. The store is opened through the hub's app side, so every write ends up in
    // preferences.values.
    std::unique_ptr<CalendarState> page() {
        engine::BinaryMessenger *app = hub.appSide();
        return std::make_unique<CalendarState>(
            test::fakeCalendarSource(backend), []() { return kNow; },
            [app]() { return Preferences::open(app); });
    }
    bool has(const QString &key, const QCborValue &value) const {
        return preferences.values.value(key) == value;
    }
};

} // namespace

class TestCalendarPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Besides a winter day, the rows include the last Sundays of March and October. In a European
    // local zone those days are 23 and 25 hours long, so a fixed day length would drift there.
    void daysAsMilliseconds_data() {
        QTest::addColumn<QDate>("day");
        QTest::newRow("winter") << QDate(2025, 1, 15);
        QTest::newRow("day of the March change") << QDate(2025, 3, 30);
        QTest::newRow("day of the October change") << QDate(2025, 10, 26);
    }
    void daysAsMilliseconds() {
        QFETCH(QDate, day);
        const qint64 msecs = calendarDayToMSecs(day);
        // Writing a day yields exactly the local start of that day, not a UTC midnight or a count
        // of whole days.
        QCOMPARE(msecs, day.startOfDay().toMSecsSinceEpoch());
        QCOMPARE(calendarDayFromMSecs(msecs), std::optional(day));
        // Any instant of the day, a month view's UTC midnight included, reads as that day.
        QCOMPARE(calendarDayFromMSecs(QDateTime(day, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()),
                 std::optional(day));
        // 23:59 local time still reads as the same day, so reading goes by the local date of the
        // instant rather than rounding to the nearest midnight.
        QCOMPARE(calendarDayFromMSecs(QDateTime(day, QTime(23, 59)).toMSecsSinceEpoch()), std::optional(day));
    }

    void roundTrip() {
        Machine machine;
        {
            const std::unique_ptr<CalendarState> page = machine.page();
            // A 10 ms debounce lets the search write arrive within QTRY's polling instead of after
            // the page's default pause.
            page->setSearchDebounceInterval(10);
            await(page->restoreCalendarState());
            page->selectDay(QDate(2025, 3, 20), QDate(2025, 3, 1));
            page->toggleTypeFilter(QStringLiteral("SICK"));
            page->toggleTypeFilter(QStringLiteral("HOLIDAY"));
            // The surrounding spaces are dropped before saving; the next line waits for the
            // trimmed "Anna".
            page->setSearchText(QStringLiteral("  Anna "));
            QTRY_VERIFY(machine.has(kSearch, QStringLiteral("Anna")));
            // showMonth moves only the focused month. The selected day stays at 20 March, as the
            // checks after the block show.
            page->showMonth(QDate(2025, 4, 1));
            QTRY_VERIFY(machine.has(kFocused, midnight(QDate(2025, 4, 1))));
        }
        // The page was destroyed at the end of the block, yet its last writes remain in the store
        // that the Machine owns.
        QVERIFY(machine.has(kSelected, midnight(QDate(2025, 3, 20))));
        // The filters are stored in the order they were toggled on, SICK first, and are read back
        // in that order.
        QVERIFY(machine.has(kFilters, QCborArray{QStringLiteral("SICK"), QStringLiteral("HOLIDAY")}));

        // The next start shows the same day, month, chips and search.
        const std::unique_ptr<CalendarState> next = machine.page();
        await(next->restoreCalendarState());
        QCOMPARE(next->selectedDay(), std::optional(QDate(2025, 3, 20)));
        QCOMPARE(next->focusedDay(), QDate(2025, 4, 1));
        QCOMPARE(next->typeFilter(), (QStringList{QStringLiteral("SICK"), QStringLiteral("HOLIDAY")}));
        QCOMPARE(next->searchQuery(), QStringLiteral("Anna"));
        QCOMPARE(next->searchText(), QStringLiteral("Anna"));
        // A restored search counts as already applied, so no debounce is pending after the
        // restore.
        QVERIFY(!next->isSearchPending());
    }

    void oneSaveWritesKeyAfterKey() {
        Machine machine;
        const std::unique_ptr<CalendarState> page = machine.page();
        await(page->restoreCalendarState());
        // Clearing the log drops whatever the restore recorded, so only the writes caused by the
        // jump are counted.
        machine.preferences.calls.clear();
        page->jumpToDay(QDate(2025, 5, 2));
        // A single change rewrites all four keys in a fixed order: selected day, focused day,
        // filters, search.
        QTRY_COMPARE(machine.preferences.calls.size(), 4);
        QCOMPARE(machine.preferences.calls,
                 (QStringList{u"setInt " + kSelected, u"setInt " + kFocused, u"setStringList " + kFilters,
                              u"setString " + kSearch}));
        // Empty filters and an empty search are still written, as an empty array and an empty
        // string, rather than left out.
        QVERIFY(machine.has(kFilters, QCborArray{}));
        QVERIFY(machine.has(kSearch, QString()));
    }

    // Filters SICK on, HOLIDAY on, jump, SICK off: whatever the writes interleave, the store must
    // end with just HOLIDAY and the July focus.
    void quickChangesEndWithTheLastState() {
        Machine machine;
        const std::unique_ptr<CalendarState> page = machine.page();
        await(page->restoreCalendarState());
        page->toggleTypeFilter(QStringLiteral("SICK"));
        page->toggleTypeFilter(QStringLiteral("HOLIDAY"));
        page->jumpToDay(QDate(2025, 7, 1));
        page->toggleTypeFilter(QStringLiteral("SICK"));
        QTRY_VERIFY(machine.has(kFilters, QCborArray{QStringLiteral("HOLIDAY")}));
        QTRY_VERIFY(machine.has(kFocused, midnight(QDate(2025, 7, 1))));
        QCOMPARE(page->stateMirror().typeFilters, std::optional(QStringList{QStringLiteral("HOLIDAY")}));
    }

    // With an empty store, both the selected and the focused day fall back to the clock's date.
    void firstStartHasDefaults() {
        Machine machine;
        const std::unique_ptr<CalendarState> page = machine.page();
        await(page->restoreCalendarState());
        QCOMPARE(page->selectedDay(), std::optional(kNow.date()));
        QCOMPARE(page->focusedDay(), kNow.date());
        QVERIFY(page->typeFilter().isEmpty());
        QCOMPARE(page->searchQuery(), QString());
        QCOMPARE(page->searchText(), QString());
    }

    void unreadableValuesAreIgnored_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QCborValue>("value");
        QTest::newRow("day as text") << kSelected << QCborValue(QStringLiteral("2025-03-20"));
        // 1.7e12 is a whole number, but it is stored as a double, and a double is not accepted as
        // a day.
        QTest::newRow("day as fraction") << kFocused << QCborValue(1.7e12);
        QTest::newRow("day out of range") << kFocused << QCborValue(qint64(9'000'000'000'000'000));
        QTest::newRow("list with a number") << kFilters << QCborValue(QCborArray{QStringLiteral("SICK"), 3});
        QTest::newRow("filters as text") << kFilters << QCborValue(QStringLiteral("SICK"));
        QTest::newRow("search as integer") << kSearch << QCborValue(5);
        QTest::newRow("search as list") << kSearch << QCborValue(QCborArray{QStringLiteral("anna")});
    }
    void unreadableValuesAreIgnored() {
        QFETCH(QString, key);
        QFETCH(QCborValue, value);
        Machine machine;
        // One readable value beside the unreadable one still applies.
        const QString other = key == kSearch ? kFilters : kSearch;
        const QCborValue otherValue = key == kSearch ? QCborValue(QCborArray{QStringLiteral("BAE")})
                                                     : QCborValue(QStringLiteral("ben"));
        machine.preferences.values.insert(key, value);
        machine.preferences.values.insert(other, otherValue);
        const std::unique_ptr<CalendarState> page = machine.page();
        await(page->restoreCalendarState());
        // In every row the days fall back to today, either because their own value was rejected or
        // because none was stored.
        QCOMPARE(page->selectedDay(), std::optional(kNow.date()));
        QCOMPARE(page->focusedDay(), kNow.date());
        if (key == kSearch) {
            QCOMPARE(page->searchQuery(), QString());
            QCOMPARE(page->typeFilter(), QStringList{QStringLiteral("BAE")});
        } else {
            QCOMPARE(page->searchQuery(), QStringLiteral("ben"));
            // Filters are empty here whether the broken key was the filters or a day key, since in
            // the day rows no filters were stored.
            QCOMPARE(page->typeFilter(), QStringList{});
        }
    }

    // start() alone must restore the store before the first load, so the stored SICK filter
    // already hides the HOLIDAY entry on 16 June.
    void restoredFiltersApplyToTheFirstLoad() {
        Machine machine;
        machine.preferences.values.insert(kFilters, QCborArray{QStringLiteral("SICK")});
        machine.preferences.values.insert(kSearch, QString());
        machine.preferences.values.insert(kFocused, midnight(QDate(2025, 6, 15)));
        machine.backend->entries = {
            test::dayEntry(QStringLiteral("SICK"), QStringLiteral("Krank | Anna Berg"), QDate(2025, 6, 16),
                           QDate(2025, 6, 16)),
            test::dayEntry(QStringLiteral("HOLIDAY"), QStringLiteral("Urlaub | Ben Roth"), QDate(2025, 6, 16),
                           QDate(2025, 6, 16))};
        const std::unique_ptr<CalendarState> page = machine.page();
        page->start();
        QTRY_VERIFY(!page->isLoading());
        // Polled because the filters are applied by the asynchronous restore inside start().
        QTRY_COMPARE(page->typeFilter(), QStringList{QStringLiteral("SICK")});
        QCOMPARE(page->dayEntries(QDate(2025, 6, 16)).size(), 1);
        QCOMPARE(page->dayEntries(QDate(2025, 6, 16)).at(0).type, QStringLiteral("SICK"));
        QCOMPARE(page->searchText(), QString());
        QCOMPARE(page->focusedDay(), QDate(2025, 6, 15));
    }

    // The restore is started but not awaited, so the selection made next happens while the restore
    // is still running.
    void restoreKeepsAnEarlyChange() {
        Machine machine;
        machine.preferences.values.insert(kSelected, midnight(QDate(2025, 1, 2)));
        machine.preferences.values.insert(kFilters, QCborArray{QStringLiteral("SICK")});
        const std::unique_ptr<CalendarState> page = machine.page();
        QCoro::Task<> restoring = page->restoreCalendarState();
        page->selectDay(QDate(2025, 8, 8), QDate(2025, 8, 1));
        await(std::move(restoring));
        QCOMPARE(page->selectedDay(), std::optional(QDate(2025, 8, 8)));
        QCOMPARE(page->focusedDay(), QDate(2025, 8, 1));
        // The stored SICK filter is not applied either, even though the early change touched only
        // the day.
        QVERIFY(page->typeFilter().isEmpty());
        // The early change is also what gets saved, replacing the stored 2 January.
        QTRY_VERIFY(machine.has(kSelected, midnight(QDate(2025, 8, 8))));
    }

    // A reset must write the cleared filters and search, not merely clear them in memory.
    void resetSavesEmptyFilters() {
        Machine machine;
        machine.preferences.values.insert(kFilters, QCborArray{QStringLiteral("SICK")});
        machine.preferences.values.insert(kSearch, QStringLiteral("anna"));
        const std::unique_ptr<CalendarState> page = machine.page();
        await(page->restoreCalendarState());
        QCOMPARE(page->searchQuery(), QStringLiteral("anna"));
        page->resetCalendarFilters();
        QTRY_VERIFY(machine.has(kFilters, QCborArray{}));
        QTRY_VERIFY(machine.has(kSearch, QString()));
    }

    // The page is built without the Machine fixture, because the hub here deliberately lacks a
    // native side.
    void storeThatCannotOpen() {
        auto backend = std::make_shared<test::FakeCalendarBackend>();
        backend->entries = {test::dayEntry(QStringLiteral("SICK"), QStringLiteral("Krank | Anna Berg"),
                                           QDate(2025, 3, 12), QDate(2025, 3, 12))};
        // A hub without the native half: every call fails as a missing plug-in.
        engine::MessageHub hub;
        engine::BinaryMessenger *app = hub.appSide();
        const auto page = [&]() {
            return std::make_unique<CalendarState>(
                test::fakeCalendarSource(backend), []() { return kNow; },
                [app]() { return Preferences::open(app); });
        };
        const std::unique_ptr<CalendarState> first = page();
        first->start();
        QTRY_VERIFY(!first->isLoading());
        // A store that cannot be opened shows no error; loading still succeeds.
        QCOMPARE(first->errorText(), std::nullopt);
        first->toggleTypeFilter(QStringLiteral("SICK"));
        first->jumpToDay(QDate(2025, 3, 12));
        // The changes still take effect in memory, as stateMirror shows, although none of them can
        // be saved.
        QCOMPARE(first->stateMirror().typeFilters, std::optional(QStringList{QStringLiteral("SICK")}));
        QCOMPARE(first->stateMirror().selectedDay, std::optional(QDate(2025, 3, 12)));
        QCOMPARE(first->dayEntries(QDate(2025, 3, 12)).size(), 1);

        const std::unique_ptr<CalendarState> restarted = page();
        await(restarted->restoreCalendarState());
        // Nothing was saved, so a page on the same broken hub starts from the defaults.
        QCOMPARE(restarted->selectedDay(), std::optional(kNow.date()));
        QVERIFY(restarted->typeFilter().isEmpty());
    }
};

// No widgets are created, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestCalendarPreferences)
#include "tst_calendar_preferences.moc"
