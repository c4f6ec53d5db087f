// The calendar page's state: the joined load with its planning window, the
// day index across month edges and changes of daylight saving time, the type
// filter and the debounced search, keys and quick jumps, and failed or
// overlapping loads.

#include "app/operations/calendar/bae_planning.h"
#include "app/operations/calendar/calendar_rules.h"
#include "app/operations/calendar/calendar_state.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <optional>

#include "tests/app/operations/calendar/calendar_fixtures.h"
#include "tests/app/operations/calendar/fake_calendar_backend.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"

using namespace quorvel::app;
using namespace quorvel::test;

using Entries = QList<CalendarEntry>;
using Accounts = QList<Account>;
// Registers the list aliases with the meta-type system so QTest::addColumn and QFETCH can carry
// whole entry and account lists in data rows.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Accounts)

namespace {

const QDateTime kNow(QDate(2025, 3, 10), QTime(12, 0)); // a Monday

// Collects titles in input order, so comparisons check both which entries a day holds and in what
// order.
QStringList titles(const Entries &entries) {
    QStringList list;
    for (const CalendarEntry &entry : entries)
        list.append(entry.title);
    return list;
}

// The days an index files entries under, as day keys, each with its count.
QStringList indexedDays(const CalendarDayIndex &index) {
    // Each element reads like "2025-03-03x1"; sorting makes the comparison independent of the
    // order in which days() yields its dates.
    QStringList days;
    for (const QDate day : index.days())
        days.append(calendarDayKey(day) + u'x' + QString::number(index.count(day)));
    days.sort();
    return days;
}

// Backend entries of the first half of March 2025.
Entries sampleEntries() {
    // Every entry falls on 12 March except the first SICK one, which also covers the 13th; types
    // appear in mixed case ("sick"), and only the last entry carries a value, 8.
    return {dayEntry(QStringLiteral("SICK"), QStringLiteral("Krank | Anna Berg"), QDate(2025, 3, 12),
                     QDate(2025, 3, 13)),
            dayEntry(QStringLiteral("HOLIDAY"), QStringLiteral("Urlaub | Ben Roth"), QDate(2025, 3, 12),
                     QDate(2025, 3, 12)),
            dayEntry(QStringLiteral("BAE_OVERRIDE"), QStringLiteral("BAE Override | Anna Berg | 8"),
                     QDate(2025, 3, 12), QDate(2025, 3, 12)),
            dayEntry(QStringLiteral("sick"), QStringLiteral("krank | Cara Wolf"), QDate(2025, 3, 12),
                     QDate(2025, 3, 12)),
            dayEntry(QStringLiteral("GENERAL"), QStringLiteral("Teammeeting"), QDate(2025, 3, 12),
                     QDate(2025, 3, 12)),
            dayEntry(QStringLiteral("BAE"), QStringLiteral("BAE Planung | Anna Berg"), QDate(2025, 3, 12),
                     QDate(2025, 3, 12), 8)};
}

// Bundles a backend with the CalendarState built on it; whenever the state asks for the time it
// gets the current Page::now, so a test can move the clock by assigning it, and its preferences
// come from unavailablePreferences().
struct Page {
    // The default argument gives every Page its own fresh backend; pageClosedDuringLoad passes one
    // in so that it outlives the page.
    explicit Page(std::shared_ptr<FakeCalendarBackend> fake = std::make_shared<FakeCalendarBackend>())
        : backend(std::move(fake))
        , state(
              fakeCalendarSource(backend), []() { return now; }, []() { return unavailablePreferences(); }) {}
    // Static so the clock lambda needs no capture; because it persists across test functions, init
    // resets it.
    static inline QDateTime now = kNow;
    std::shared_ptr<FakeCalendarBackend> backend;
    CalendarState state;
};

} // namespace

class TestCalendarState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, undoing any clock change such as the one
    // quickJumpsAndMonthView makes.
    void init() { Page::now = kNow; }

    void localDatesAgreeWithQDateTime_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Havana, the change skips midnight") << QByteArray("America/Havana");
        QTest::newRow("Kathmandu, 45 minutes") << QByteArray("Asia/Kathmandu");
        QTest::newRow("Lord Howe, half-hour change") << QByteArray("Australia/Lord_Howe");
        QTest::newRow("POSIX rule") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3");
    }
    void localDatesAgreeWithQDateTime() {
        // The load's conversions stand in for QDateTime's: every day of the
        // calendar's range at the planned hours and at midnight, and every
        // quarter hour of the days around each change of the zone.
        QFETCH(QByteArray, zone);
        // The previous TZ, or nullopt when it was unset, so the end of the test can restore
        // exactly that state.
        const std::optional<QByteArray> before =
            qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt;
        // tzset makes the C library re-read TZ; the process runs in the row's zone until the
        // restore below.
        qputenv("TZ", zone);
        tzset();
        LocalDates dates;
        QList<QDate> aroundChanges;
        // Read after the TZ change, so the transitions looked up below are those of the row's zone
        // over the calendar's range.
        const QTimeZone local = QTimeZone::systemTimeZone();
        for (const QTimeZone::OffsetData &change :
             local.transitions(calendarFirstDay().startOfDay(), calendarLastDay().endOfDay())) {
            // Marks the local day of each transition and the days before and after it for
            // quarter-hour sampling.
            const QDate day = change.atUtc.toLocalTime().date();
            aroundChanges << day.addDays(-1) << day << day.addDays(1);
        }
        // Mismatches are counted rather than failing at once, so the loop always completes and TZ
        // is restored before QCOMPARE, which returns from the function on failure.
        int failures = 0;
        // Five extra days on each side of the calendar's range are checked as well.
        for (QDate day = calendarFirstDay().addDays(-5); day <= calendarLastDay().addDays(5);
             day = day.addDays(1)) {
            const bool near = aroundChanges.contains(day);
            // Away from transitions the 510-minute step samples 00:00, 08:30 and 17:00 (0, 510,
            // 1020; 1530 ends the loop); near one the 15-minute step visits all 96 quarter hours.
            for (int minutes = 0; minutes < 24 * 60; minutes += near ? 15 : 8 * 60 + 30) {
                const QTime time(minutes / 60, minutes % 60);
                // The reference instant is what QDateTime makes of the local day and time,
                // including its handling of skipped or repeated local times.
                const Instant expected = Instant::fromDateTime(QDateTime(day, time));
                // Both directions are checked: local day and time to an instant, and that instant
                // back to its local date.
                if (dates.instantAt(day, time) != expected || dates.dateOf(expected) != expected.localDate())
                    ++failures;
            }
        }
        // Restores the previous TZ, or unsets it if there was none, before the comparison can end
        // the test.
        before ? qputenv("TZ", *before) : qunsetenv("TZ");
        tzset();
        QCOMPARE(failures, 0);
    }

    // The rows show the window: it starts at the earliest creation among technicians, or at the
    // first of the focused month when there is none, and ends on the last day of the eleventh
    // month after the focused one; both ends are clamped to 2024-01-01 through 2030-12-31. Focus
    // in December 2025 thus ends it on 30 November 2026.
    void planningWindow_data() {
        QTest::addColumn<Accounts>("accounts");
        QTest::addColumn<QDate>("focused");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        Account desk =
            technician(QStringLiteral("Dirk"), QStringLiteral("Desk"), 5, 31, {}, QDate(2024, 2, 1));
        // With only a DESKTOP scope this account counts as no technician and never shapes the
        // window.
        desk.scopes = {UserScope::DESKTOP};
        const Account early =
            technician(QStringLiteral("Anna"), QStringLiteral("Berg"), 5, 31, {}, QDate(2024, 6, 15));
        const Account late =
            technician(QStringLiteral("Ben"), QStringLiteral("Roth"), 5, 31, {}, QDate(2025, 1, 9));
        Account epoch = technician(QStringLiteral("Alt"), QStringLiteral("Konto"), 5);
        // Created at the epoch, long before the calendar's first day, so the start is clamped to
        // 2024-01-01.
        epoch.created = Instant::fromMSecsSinceEpoch(0);
        QTest::newRow("no technician: the focused month")
            << Accounts{desk} << QDate(2025, 3, 10) << QDate(2025, 3, 1) << QDate(2026, 2, 28);
        // Accounts out of order with a desk account among them: the earliest technician's
        // creation, 15 June 2024, wins; focusing the 31st still ends the window in February 2026.
        QTest::newRow("earliest technician")
            << Accounts{late, desk, early} << QDate(2025, 3, 31) << QDate(2024, 6, 15) << QDate(2026, 2, 28);
        // With no accounts the focused month, March 2023, lies before the calendar, so the start
        // is clamped; eleven months on is February of the leap year 2024, hence the 29th.
        QTest::newRow("leap year end")
            << Accounts{} << QDate(2023, 3, 5) << QDate(2024, 1, 1) << QDate(2024, 2, 29);
        QTest::newRow("December") << Accounts{late} << QDate(2025, 12, 31) << QDate(2025, 1, 9)
                                  << QDate(2026, 11, 30);
        // Bounded by the days the month calendar offers.
        QTest::newRow("created at the epoch")
            << Accounts{epoch} << QDate(2025, 3, 10) << QDate(2024, 1, 1) << QDate(2026, 2, 28);
        // Eleven months after June 2030 would be May 2031, past the calendar's last day, so the
        // end is clamped to 2030-12-31.
        QTest::newRow("focused in the last year")
            << Accounts{late} << QDate(2030, 6, 1) << QDate(2025, 1, 9) << QDate(2030, 12, 31);
    }
    void planningWindow() {
        QFETCH(Accounts, accounts);
        QFETCH(QDate, focused);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QCOMPARE(calendarPlanningWindow(accounts, focused), (PlanningWindow{from, to}));
    }

    // Each row indexes one SICK entry from start to end and lists every day it is filed under,
    // each with count 1.
    void dayIndex_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("days");
        // The times are local, as QDateTime(QDate, QTime) builds them.
        const auto at = [](int y, int m, int d, int h, int min = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min));
        };
        QTest::newRow("one day") << at(2025, 3, 3, 9) << at(2025, 3, 3, 12)
                                 << QStringList{QStringLiteral("2025-03-03x1")};
        QTest::newRow("Monday to Wednesday")
            << at(2025, 3, 3, 9) << at(2025, 3, 5, 12)
            << QStringList{QStringLiteral("2025-03-03x1"), QStringLiteral("2025-03-04x1"),
                           QStringLiteral("2025-03-05x1")};
        QTest::newRow("across a month edge")
            << at(2025, 1, 31, 22) << at(2025, 2, 1, 1)
            << QStringList{QStringLiteral("2025-01-31x1"), QStringLiteral("2025-02-01x1")};
        QTest::newRow("leap day") << at(2024, 2, 28, 8) << at(2024, 3, 1, 8)
                                  << QStringList{QStringLiteral("2024-02-28x1"),
                                                 QStringLiteral("2024-02-29x1"),
                                                 QStringLiteral("2024-03-01x1")};
        QTest::newRow("across the year")
            << at(2025, 12, 31, 20) << at(2026, 1, 1, 0)
            << QStringList{QStringLiteral("2025-12-31x1"), QStringLiteral("2026-01-01x1")};
        // An end exactly at midnight still files the entry under the end day as well, as in the
        // row across the year.
        QTest::newRow("midnight to midnight")
            << at(2025, 3, 3, 0) << at(2025, 3, 4, 0)
            << QStringList{QStringLiteral("2025-03-03x1"), QStringLiteral("2025-03-04x1")};
        QTest::newRow("across the March change")
            << at(2025, 3, 29, 23) << at(2025, 3, 31, 0, 30)
            << QStringList{QStringLiteral("2025-03-29x1"), QStringLiteral("2025-03-30x1"),
                           QStringLiteral("2025-03-31x1")};
        QTest::newRow("across the October change")
            << at(2025, 10, 25, 0) << at(2025, 10, 27, 23, 59)
            << QStringList{QStringLiteral("2025-10-25x1"), QStringLiteral("2025-10-26x1"),
                           QStringLiteral("2025-10-27x1")};
        // An end on an earlier day than the start files the entry nowhere.
        QTest::newRow("end before start") << at(2025, 3, 5, 9) << at(2025, 3, 3, 9) << QStringList{};
        // An end before the start on the same day still files the entry under that day.
        QTest::newRow("end an hour before start on one day")
            << at(2025, 3, 5, 9) << at(2025, 3, 5, 8) << QStringList{QStringLiteral("2025-03-05x1")};
        // 31 December 2023 lies before the calendar's first day and is dropped; only 1 January
        // 2024 remains.
        QTest::newRow("beyond the calendar's days")
            << at(2023, 12, 31, 9) << at(2024, 1, 1, 9) << QStringList{QStringLiteral("2024-01-01x1")};
    }
    void dayIndex() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, days);
        // Empty type and query filters, so only the entry's dates decide where it is filed.
        const CalendarDayIndex index = buildCalendarDayIndex(
            {calendarEntry(QStringLiteral("SICK"), QStringLiteral("x"), start, end)}, {}, {});
        QCOMPARE(indexedDays(index), days);
    }

    // Every row looks at 12 March 2025, the day on which all sample entries fall.
    void filters_data() {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        const QStringList all = titles(sampleEntries());
        // No chip selected means no type filter; every title comes back in sample order.
        QTest::newRow("none: every type") << QStringList{} << QString() << all;
        // Chips match types ignoring case, so the "sick" entry passes too.
        QTest::newRow("SICK in any case")
            << QStringList{QStringLiteral("SICK")} << QString()
            << QStringList{QStringLiteral("Krank | Anna Berg"), QStringLiteral("krank | Cara Wolf")};
        // The OVERRIDE chip does not match the type BAE_OVERRIDE, and no sample entry has the type
        // OVERRIDE.
        QTest::newRow("OVERRIDE hides BAE_OVERRIDE")
            << QStringList{QStringLiteral("OVERRIDE")} << QString() << QStringList{};
        // Several chips act as alternatives: an entry passes if its type matches any of them.
        QTest::newRow("two chips") << QStringList{QStringLiteral("HOLIDAY"), QStringLiteral("BAE")}
                                   << QString()
                                   << QStringList{QStringLiteral("Urlaub | Ben Roth"),
                                                  QStringLiteral("BAE Planung | Anna Berg")};
        QTest::newRow("search in any case") << QStringList{} << QStringLiteral("ANNA")
                                            << QStringList{QStringLiteral("Krank | Anna Berg"),
                                                           QStringLiteral("BAE Override | Anna Berg | 8"),
                                                           QStringLiteral("BAE Planung | Anna Berg")};
        // The query keeps its inner blanks and matches as a substring; "k | c" fits only "krank |
        // Cara Wolf".
        QTest::newRow("search with an inner blank")
            << QStringList{} << QStringLiteral("k | c") << QStringList{QStringLiteral("krank | Cara Wolf")};
        // Chip and search must both hold: of the two SICK entries only Anna's title contains
        // "anna".
        QTest::newRow("search and chip") << QStringList{QStringLiteral("SICK")} << QStringLiteral("anna")
                                         << QStringList{QStringLiteral("Krank | Anna Berg")};
        // "holiday" matches the HOLIDAY type but no title, so nothing passes.
        QTest::newRow("search only looks at titles")
            << QStringList{} << QStringLiteral("holiday") << QStringList{};
    }
    void filters() {
        QFETCH(QStringList, types);
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        const CalendarDayIndex index = buildCalendarDayIndex(sampleEntries(), types, query);
        // The qualified ::titles is needed because the QFETCH above declares a local QStringList
        // named titles that hides the helper.
        QCOMPARE(::titles(index.value(QDate(2025, 3, 12))), titles);
    }

    void dayKeys() {
        QCOMPARE(calendarDayKey(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
        // Years below 1000 are zero-padded to four digits.
        QCOMPARE(calendarDayKey(QDate(999, 11, 5)), QStringLiteral("0999-11-05"));
        // The chips in their display order; the filter rows use these same names.
        QCOMPARE(calendarTypeChips(), (QStringList{QStringLiteral("BAE"), QStringLiteral("OVERRIDE"),
                                                   QStringLiteral("SICK"), QStringLiteral("HOLIDAY")}));
    }

    void loadPlansAndIndexes() {
        Page page;
        page.backend->entries = sampleEntries();
        // The one technician, created on 1 March 2025, makes the load add planned entries after
        // the backend's.
        page.backend->accounts = {
            technician(QStringLiteral("Anna"), QStringLiteral("Berg"), 8, 31, {}, QDate(2025, 3, 1))};
        // A fresh state reports loading before any load has run.
        QVERIFY(page.state.isLoading());
        await(page.state.loadCalendar());
        QVERIFY(!page.state.isLoading());
        QCOMPARE(page.state.errorText(), std::nullopt);
        QCOMPARE(page.state.accounts().size(), 1);

        // The backend's entries first, then the planned ones from the
        // technician's creation to the end of February 2026.
        const Entries &entries = page.state.entries();
        // The backend's entries come through unchanged and in order ahead of the planned ones.
        QCOMPARE(entries.mid(0, sampleEntries().size()), sampleEntries());
        const CalendarEntry &firstPlanned = entries.at(sampleEntries().size());
        // 1 March 2025 is a Saturday; the first planned entry falls on Monday the 3rd.
        QCOMPARE(firstPlanned.start.localDate(), QDate(2025, 3, 3));
        // 28 February 2026 is also a Saturday, and the last planned entry is on Friday the 27th.
        QCOMPARE(entries.last().start.localDate(), QDate(2026, 2, 27));
        QCOMPARE(entries.last().title, QStringLiteral("BAE Planung | Anna Berg"));

        // Anna is sick on the 12th and 13th: no planned entry there.
        QCOMPARE(titles(page.state.dayEntries(QDate(2025, 3, 13))),
                 QStringList{QStringLiteral("Krank | Anna Berg")});
        // The 11th is a weekday with no absence, so it holds Anna's planned entry.
        QCOMPARE(titles(page.state.dayEntries(QDate(2025, 3, 11))),
                 QStringList{QStringLiteral("BAE Planung | Anna Berg")});
        // The 15th is a Saturday without backend entries, and it gets no planned one either.
        QVERIFY(page.state.dayEntries(QDate(2025, 3, 15)).isEmpty());
    }

    void loadWithoutTechnicians() {
        Page page;
        // A DESKTOP-only account is no technician, so the load plans nothing.
        Account desk = technician(QStringLiteral("Dirk"), QStringLiteral("Desk"), 9);
        desk.scopes = {UserScope::DESKTOP};
        page.backend->accounts = {desk};
        page.backend->entries = sampleEntries();
        await(page.state.loadCalendar());
        // No planned entries are appended; the list equals the backend's exactly.
        QCOMPARE(page.state.entries(), sampleEntries());
        QCOMPARE(page.state.dayEntries(QDate(2025, 3, 12)).size(), sampleEntries().size());
    }

    void failedLoadKeepsEntries() {
        Page page;
        page.backend->entries = sampleEntries();
        await(page.state.loadCalendar());
        // A copy of the index from the good load, to compare with after the failure.
        const CalendarDayIndex index = page.state.dayIndex();

        page.backend->fail = true;
        // Clearing the backend's entries shows that what survives the failing load is the earlier
        // result.
        page.backend->entries.clear();
        LogCapture log;
        await(page.state.loadCalendar());
        QCOMPARE(page.state.entries(), sampleEntries());
        QCOMPARE(page.state.dayIndex(), index);
        QCOMPARE(page.state.errorText(),
                 std::optional(QStringLiteral("Termine konnten nicht geladen werden.")));
        QVERIFY(!page.state.isLoading());
        // The log carries the exception text, while errorText holds only the user message.
        QVERIFY(log.anyContains(
            QStringLiteral("Fehler beim Laden der Termine: Exception: Verbindung fehlgeschlagen")));

        // The retry that succeeds clears the message.
        page.backend->fail = false;
        await(page.state.loadCalendar());
        QCOMPARE(page.state.errorText(), std::nullopt);
        // The retry applies the backend's now empty list, so the kept entries are replaced, not
        // merged.
        QVERIFY(page.state.entries().isEmpty());
    }

    void newestLoadWins() {
        Page page;
        // Each load is started after its own gate is added; releasing the first gate first lets
        // the older load finish before the newer.
        const std::shared_ptr<Gate> first = page.backend->addGate();
        page.backend->entries = {sampleEntries().at(0)};
        QCoro::Task<> older = page.state.loadCalendar();
        const std::shared_ptr<Gate> second = page.backend->addGate();
        page.backend->entries = {sampleEntries().at(1)};
        QCoro::Task<> newer = page.state.loadCalendar();

        first->release();
        await(std::move(older));
        // The older load finishes but its result is dropped: entries stay empty and the state
        // still loads because the newer one is pending.
        QVERIFY(page.state.entries().isEmpty());
        QVERIFY(page.state.isLoading());

        second->release();
        await(std::move(newer));
        // Only the newer load's entries are applied, and loading ends with it.
        QCOMPARE(page.state.entries(), Entries{sampleEntries().at(1)});
        QVERIFY(!page.state.isLoading());
    }

    void supersededFailureShowsNothing() {
        Page page;
        const std::shared_ptr<Gate> first = page.backend->addGate();
        // fail is set only while the older load is started; it is cleared before the newer one
        // begins.
        page.backend->fail = true;
        QCoro::Task<> older = page.state.loadCalendar();
        page.backend->fail = false;
        page.backend->entries = sampleEntries();
        // The newer load runs to completion first; the older one's failure arrives afterwards.
        await(page.state.loadCalendar());
        first->release();
        await(std::move(older));
        // A failure of a load already superseded neither shows a message nor touches the applied
        // entries.
        QCOMPARE(page.state.errorText(), std::nullopt);
        QCOMPARE(page.state.entries(), sampleEntries());
    }

    void searchIsDebouncedAndTrimmed() {
        Page page;
        page.backend->entries = sampleEntries();
        await(page.state.loadCalendar());
        // Counts index rebuilds caused by the search.
        QSignalSpy rebuilt(&page.state, &CalendarState::dayIndexChanged);
        page.state.setSearchText(QStringLiteral(" a"));
        page.state.setSearchText(QStringLiteral(" an"));
        // Three calls in a row, within the debounce interval, leave one search pending; nothing is
        // applied yet.
        page.state.setSearchText(QStringLiteral(" ANNA  "));
        QVERIFY(page.state.isSearchPending());
        QCOMPARE(rebuilt.count(), 0);
        // searchQuery is the applied text; until the debounce fires it keeps its previous empty
        // value, and filters count as inactive.
        QCOMPARE(page.state.searchQuery(), QString());
        QVERIFY(!page.state.calendarFiltersActive());

        // QTRY_VERIFY processes events until the debounce timer fires, up to its default timeout
        // of five seconds.
        QTRY_VERIFY(!page.state.isSearchPending());
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(page.state.searchQuery(), QStringLiteral("ANNA"));
        // The field's text stays as typed, blanks included, while the applied query is trimmed.
        QCOMPARE(page.state.searchText(), QStringLiteral(" ANNA  "));
        QVERIFY(page.state.calendarFiltersActive());
        // Matching ignores case: "ANNA" finds Anna's three entries on the 12th.
        QCOMPARE(page.state.dayEntries(QDate(2025, 3, 12)).size(), 3);

        // Only blanks added: the applied text stays, nothing is rebuilt.
        page.state.setSearchText(QStringLiteral("ANNA"));
        QVERIFY(!page.state.isSearchPending());
    }

    void searchTypedBackIsNotApplied() {
        Page page;
        page.backend->entries = sampleEntries();
        await(page.state.loadCalendar());
        // A 10 ms interval keeps the waits in this test short.
        page.state.setSearchDebounceInterval(10);
        page.state.setSearchText(QStringLiteral("ben"));
        // Blanks trim to the empty query already applied, which drops the pending "ben" at once.
        page.state.setSearchText(QStringLiteral("  "));
        QVERIFY(!page.state.isSearchPending());
        QCOMPARE(page.state.searchQuery(), QString());
        // Nothing was filtered, so every sample entry still shows on the 12th.
        QCOMPARE(page.state.dayEntries(QDate(2025, 3, 12)).size(), sampleEntries().size());
    }

    void typeFilterAndReset() {
        Page page;
        page.backend->entries = sampleEntries();
        await(page.state.loadCalendar());
        page.state.setSearchDebounceInterval(10);
        const QDate day(2025, 3, 12);

        // On the 12th: two SICK entries (any case), then one HOLIDAY added, so 2, 3 and, once SICK
        // is switched off again, 1.
        page.state.toggleTypeFilter(QStringLiteral("SICK"));
        QCOMPARE(page.state.dayEntries(day).size(), 2);
        page.state.toggleTypeFilter(QStringLiteral("HOLIDAY"));
        // The filter keeps the order in which chips were switched on.
        QCOMPARE(page.state.typeFilter(), (QStringList{QStringLiteral("SICK"), QStringLiteral("HOLIDAY")}));
        QCOMPARE(page.state.dayEntries(day).size(), 3);
        page.state.toggleTypeFilter(QStringLiteral("SICK"));
        QCOMPARE(page.state.typeFilter(), QStringList{QStringLiteral("HOLIDAY")});
        QCOMPARE(page.state.dayEntries(day).size(), 1);

        page.state.setSearchText(QStringLiteral("ben"));
        // Waits until "ben" is applied, so the reset below meets both an applied query and a
        // pending one.
        QTRY_COMPARE(page.state.searchQuery(), QStringLiteral("ben"));
        QSignalSpy field(&page.state, &CalendarState::searchTextChanged);
        page.state.setSearchText(QStringLiteral("benx")); // typed, still pending at the reset
        page.state.resetCalendarFilters();
        // The reset emits searchTextChanged once, with an empty text; the pending "benx" is
        // dropped and never applied.
        QCOMPARE(field.count(), 1);
        QCOMPARE(field.at(0).at(0).toString(), QString());
        QCOMPARE(page.state.searchText(), QString());
        QVERIFY(!page.state.isSearchPending());
        QVERIFY(!page.state.calendarFiltersActive());
        // Type chips are cleared as well, so every entry of the day is back.
        QCOMPARE(page.state.dayEntries(day).size(), sampleEntries().size());
    }

    // Right and left move one day, up and down seven, across month, year and daylight-saving edges
    // alike; other keys and auto-repeated presses change nothing.
    void arrowKeys_data() {
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("right into the new year")
            << QDate(2025, 12, 31) << int(Qt::Key_Right) << false << QDate(2026, 1, 1);
        QTest::newRow("left into February")
            << QDate(2025, 3, 1) << int(Qt::Key_Left) << false << QDate(2025, 2, 28);
        QTest::newRow("up a week") << QDate(2025, 3, 3) << int(Qt::Key_Up) << false << QDate(2025, 2, 24);
        QTest::newRow("down across the October change")
            << QDate(2025, 10, 24) << int(Qt::Key_Down) << false << QDate(2025, 10, 31);
        QTest::newRow("down across the March change")
            << QDate(2025, 3, 29) << int(Qt::Key_Down) << false << QDate(2025, 4, 5);
        QTest::newRow("other key") << QDate(2025, 3, 3) << int(Qt::Key_A) << false << QDate(2025, 3, 3);
        QTest::newRow("key repeat ignored")
            << QDate(2025, 3, 3) << int(Qt::Key_Right) << true << QDate(2025, 3, 3);
    }
    void arrowKeys() {
        QFETCH(QDate, selected);
        QFETCH(int, key);
        QFETCH(bool, repeat);
        QFETCH(QDate, expected);
        Page page;
        // The focused day is set apart from the selection, so the check below can tell whether the
        // key moved the focus.
        page.state.selectDay(selected, QDate(2025, 1, 1));
        page.state.handleCalendarKey(key, repeat);
        QCOMPARE(page.state.selectedDay(), std::optional(expected));
        // A handled key moves selection and focus to the new day; an ignored one leaves the focus
        // where selectDay put it.
        QCOMPARE(page.state.focusedDay(), expected == selected ? QDate(2025, 1, 1) : expected);
    }

    void nextVacation_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QDate>("expected");
        // Only type and dates vary between rows; the title is the same for all.
        const auto holiday = [](const char *type, QDate first, QDate last) {
            return dayEntry(QString::fromLatin1(type), QStringLiteral("Urlaub | Anna Berg"), first, last);
        };
        // When no entry qualifies, the jump does nothing and selection and focus stay on 1
        // January.
        const QDate unchanged(2025, 1, 1);
        QTest::newRow("none") << Entries{} << unchanged;
        QTest::newRow("only past holidays")
            << Entries{holiday("HOLIDAY", QDate(2025, 3, 1), QDate(2025, 3, 5))} << unchanged;
        QTest::newRow("future sick leave is no vacation")
            << Entries{holiday("SICK", QDate(2025, 3, 20), QDate(2025, 3, 21))} << unchanged;
        // The holiday from the 8th to the 12th is still running at kNow, the 10th, and starts
        // before the one on the 20th; its lower-case type still counts.
        QTest::newRow("running holiday starts earliest")
            << Entries{holiday("HOLIDAY", QDate(2025, 3, 20), QDate(2025, 3, 25)),
                       holiday("holiday", QDate(2025, 3, 8), QDate(2025, 3, 12))}
            << QDate(2025, 3, 8);
        // An entry ending exactly at kNow counts as over, so the jump goes to the April holiday.
        QTest::newRow("ending exactly now is over")
            << Entries{calendarEntry(QStringLiteral("HOLIDAY"), QStringLiteral("x"), kNow.addDays(-2), kNow),
                       holiday("HOLIDAY", QDate(2025, 4, 1), QDate(2025, 4, 2))}
            << QDate(2025, 4, 1);
    }
    void nextVacation() {
        QFETCH(Entries, entries);
        QFETCH(QDate, expected);
        Page page;
        page.backend->entries = entries;
        await(page.state.loadCalendar());
        // Filters do not apply to the jump.
        page.state.toggleTypeFilter(QStringLiteral("SICK"));
        // A known selection and focus before the jump, so an unchanged result is visible.
        page.state.selectDay(QDate(2025, 1, 1), QDate(2025, 1, 1));
        page.state.jumpToNextVacation();
        QCOMPARE(page.state.selectedDay(), std::optional(expected));
        QCOMPARE(page.state.focusedDay(), expected);
    }

    void quickJumpsAndMonthView() {
        // Set before the Page is built, so the state starts on this day; init restores kNow for
        // later tests.
        Page::now = QDateTime(QDate(2025, 3, 27), QTime(23, 30));
        Page page;
        // At 23:30 the selection is still the local day, the 27th.
        QCOMPARE(page.state.selectedDay(), std::optional(QDate(2025, 3, 27)));
        QCOMPARE(page.state.focusedDay(), QDate(2025, 3, 27));
        page.state.jumpToNextWeek();
        // One week on crosses the month edge into April.
        QCOMPARE(page.state.selectedDay(), std::optional(QDate(2025, 4, 3)));
        QCOMPARE(page.state.focusedDay(), QDate(2025, 4, 3));
        page.state.selectDay(QDate(2025, 5, 20), QDate(2025, 5, 1));
        QCOMPARE(page.state.selectedDay(), std::optional(QDate(2025, 5, 20)));
        // selectDay takes the selected day and the focused day separately.
        QCOMPARE(page.state.focusedDay(), QDate(2025, 5, 1));
        // Showing another month moves only the focus; the selection stays on 20 May.
        page.state.showMonth(QDate(2025, 6, 1));
        QCOMPARE(page.state.selectedDay(), std::optional(QDate(2025, 5, 20)));
        QCOMPARE(page.state.focusedDay(), QDate(2025, 6, 1));
        // Returns both selection and focus to the clock's day.
        page.state.jumpToToday();
        QCOMPARE(page.state.selectedDay(), std::optional(QDate(2025, 3, 27)));
        QCOMPARE(page.state.focusedDay(), QDate(2025, 3, 27));
    }

    void pageClosedDuringLoad() {
        // The backend is held here too, so it outlives the deleted page and can still count the
        // fetch.
        auto backend = std::make_shared<FakeCalendarBackend>();
        const std::shared_ptr<Gate> gate = backend->addGate();
        auto *page = new Page(backend);
        // The returned task is discarded; the load is still running when the page goes.
        page->state.loadCalendar();
        // The page is destroyed while its fetch is held by the gate.
        delete page;
        gate->release();
        // The fetch still finishes once after the gate opens; QTRY_COMPARE processes events until
        // it does.
        QTRY_COMPARE(backend->finishedFetches, 1);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, whose event loop the timers and
// awaited tasks here use.
QTEST_GUILESS_MAIN(TestCalendarState)
#include "tst_calendar_state.moc"
