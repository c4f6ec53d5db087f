// The vacation page's state: the load with its wait and its two lists, the
// failure that keeps the rows, the chips and the header taps.

#include "app/admin/vacations/vacation_admin_state.h"
#include "tests/app/admin/common/held_fetch.h"
#include "tests/app/admin/vacations/vacation_fixtures.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;
using quorvel::test::at;
using quorvel::test::HeldFetches;
using quorvel::test::person;
using quorvel::test::vacation;

namespace {

// Three requests chosen to exercise every branch of the page. v1 belongs to a1, has the fixture's
// defaults NORMAL and PENDING, and runs a full working week in March 2025. v2 belongs to a2, which
// no loaded account matches, and is SPECIAL and APPROVED in April 2025. v3 has no account at all,
// a lower-case status "new", and spans the turn of the year 2024 to 2025.
QList<VacationRequest> sample() {
    return {vacation(u"v1"_s, u"a1"_s, at(2025, 3, 3), at(2025, 3, 7, 23, 59, 59)),
            vacation(u"v2"_s, u"a2"_s, at(2025, 4, 7), at(2025, 4, 8), u"SPECIAL"_s, u"APPROVED"_s),
            vacation(u"v3"_s, std::nullopt, at(2024, 12, 30), at(2025, 1, 2), u"NORMAL"_s, u"new"_s)};
}

// The requests in sort order.
QStringList ids(const VacationAdminState &state) {
    // sortOrder() holds positions into requests(), not ids. Mapping each position through
    // requests() gives the ids in displayed order, so the expected lists can be written by name.
    QStringList result;
    for (const qsizetype position : state.sortOrder())
        result.append(state.requests().at(position).id);
    return result;
}

// Takes a position in display order and turns it into a row position through sortOrder(). The
// index then names the requester of that row, so index 0 is the first row shown.
QString requesterAt(const VacationAdminState &state, qsizetype sorted) {
    return state.index().requesterOf(state.sortOrder().at(sorted));
}

// Each HeldFetches counts the calls made to its callable and keeps each one open until the test
// answers it with succeed() or fail() at its call number. The state therefore sees both network
// answers exactly when, and in the order, a test chooses.
struct Fixture {
    HeldFetches<VacationRequest> vacations;
    HeldFetches<Account> accounts;
    VacationServices services() {
        VacationServices s;
        s.fetchVacations = vacations.callable();
        s.fetchAccounts = accounts.callable();
        return s;
    }
};

} // namespace

// Drives VacationAdminState through its two fetches and checks the sorted rows, requester names,
// chips, filters and header taps that follow from sample().
class TestVacationAdminState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The state starts out loading. The load waits kLoadDelayMs before it fetches anything, then
    // asks for both lists at once. It leaves the loading state only after both have answered.
    void waitsThenAsksForBothListsAndSorts() {
        Fixture f;
        VacationAdminState state(f.services());
        QVERIFY(state.isLoading());
        QElapsedTimer sinceStart;
        sinceStart.start();
        QCoro::Task<> load = state.loadVacationAdminData();
        // Nothing is asked before the wait is over; then both together.
        QCOMPARE(f.vacations.count(), 0);
        // QTRY_COMPARE keeps processing events for up to five seconds, so the state's delay timer
        // can fire and send both requests.
        QTRY_COMPARE(f.vacations.count(), 1);
        QCOMPARE(f.accounts.count(), 1);
        QVERIFY(sinceStart.elapsed() >= VacationAdminState::kLoadDelayMs);

        f.vacations.at(0).succeed(sample());
        // Events run for a while after the vacations arrive, so if the state finished on the first
        // answer alone, the next check would catch it.
        QTest::qWait(20);
        QVERIFY(state.isLoading()); // the accounts are still out
        f.accounts.at(0).succeed({person(u"a1"_s, u"Lukas"_s, u"Berger"_s)});
        QTRY_VERIFY(!state.isLoading());
        // The default sort is by period, latest start first: v2 starts 2025-04-07, v1 2025-03-03
        // and v3 2024-12-30. The period tap further down turns exactly this into ascending order.
        QCOMPARE(ids(state), (QStringList{u"v2"_s, u"v1"_s, u"v3"_s}));
        // Each requester is named one of three ways. a1 is found among the accounts and gets its
        // first and last name. a2 is missing and is shown as unknown with its id in brackets. v3
        // has no account id and is shown as "System".
        QCOMPARE(requesterAt(state, 1), u"Lukas Berger"_s);
        QCOMPARE(requesterAt(state, 0), u"Unbekannter Techniker (a2)"_s);
        QCOMPARE(requesterAt(state, 2), u"System"_s);
        // Years are listed newest first. v3 contributes 2024, because it starts in that year even
        // though it ends in 2025.
        QCOMPARE(state.yearChips(), (QStringList{u"2025"_s, u"2024"_s}));
        // Statuses are upper-cased and sorted alphabetically, so v3's "new" becomes the NEW chip.
        // PENDING comes from v1's fixture default.
        QCOMPARE(state.statusChips(), (QStringList{u"APPROVED"_s, u"NEW"_s, u"PENDING"_s}));
        QCOMPARE(state.typeChips(), (QStringList{u"NORMAL"_s, u"SPECIAL"_s}));
        // The generation counts successful loads, so after one complete load it is 1.
        QCOMPARE(state.generation(), quint64(1));
    }

    // One row per side: either the requests fetch fails or the accounts fetch fails, while the
    // other side succeeds.
    void failedLoadLogsAndKeepsTheRows_data() {
        QTest::addColumn<bool>("requestsFail");
        QTest::newRow("requests fail") << true;
        QTest::newRow("accounts fail") << false;
    }

    // A first load fills the state with the three sample rows. A second load then fails. The test
    // checks that the failure is logged and signalled once, and that the rows and generation from
    // the first load survive.
    void failedLoadLogsAndKeepsTheRows() {
        QFETCH(bool, requestsFail);
        Fixture f;
        VacationAdminState state(f.services());
        QSignalSpy failed(&state, &VacationAdminState::loadFailed);
        QCoro::Task<> first = state.loadVacationAdminData();
        // Once the accounts fetch has been asked for, both fetches are pending, because the state
        // sends them together after the delay.
        QTRY_COMPARE(f.accounts.count(), 1);
        f.vacations.at(0).succeed(sample());
        f.accounts.at(0).succeed({});
        QTRY_VERIFY(!state.isLoading());

        // The reload flips back to loading at once, before its delay has passed.
        QCoro::Task<> second = state.loadVacationAdminData();
        QVERIFY(state.isLoading());
        QTRY_COMPARE(f.accounts.count(), 2);
        // QTest fails the test unless both warnings really appear. The first pattern checks the
        // raw failure text; the second checks the prefix that the signalled text also carries.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^Fehler Urlaub-Admin: .*Verbindung fehlgeschlagen$"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Fehler beim Laden der Urlaubsdaten: "_s));
        if (requestsFail) {
            // The vacations fetch fails first, while the accounts fetch is still pending.
            f.vacations.at(1).fail();
            // The load is joined: it ends when the accounts of the failed load
            // have come too; they change nothing.
            QTest::qWait(20); // only shows that the load waits for them
            QVERIFY(state.isLoading());
            f.accounts.at(1).succeed({});
            // Waiting until the held accounts fetch has actually finished shows that the failing
            // load still consumed that answer.
            QTRY_VERIFY(f.accounts.at(1).finished());
        } else {
            f.vacations.at(1).succeed({});
            f.accounts.at(1).fail();
        }
        // Exactly one loadFailed is emitted, whichever fetch failed and even though the other
        // fetch answered later.
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().startsWith(u"Fehler beim Laden der Urlaubsdaten: "_s));
        QVERIFY(failed.at(0).at(0).toString().endsWith(u"Verbindung fehlgeschlagen"_s));
        QTRY_VERIFY(!state.isLoading());
        // The failed reload replaced nothing. The three rows from the first load stay, and the
        // generation is not incremented.
        QCOMPARE(state.requests().size(), 3);
        QCOMPARE(state.generation(), quint64(1));
    }

    // Loads the sample rows, then checks the filter chips, the toggles and the header taps against
    // a fixed "now".
    void chipsAndHeaderTaps() {
        Fixture f;
        VacationAdminState state(f.services());
        QCoro::Task<> load = state.loadVacationAdminData();
        QTRY_COMPARE(f.accounts.count(), 1);
        f.vacations.at(0).succeed(sample());
        f.accounts.at(0).succeed({});
        QTRY_VERIFY(!state.isLoading());
        // Noon on 2025-01-01 lies inside v3's period (2024-12-30 to 2025-01-02) and outside v1 and
        // v2. This is what makes the current-only toggle pick v3 alone.
        const QDateTime now = at(2025, 1, 1, 12);

        // Positions into the rows as loaded (v1, v2, v3), in sort order.
        QCOMPARE(state.sortOrder(), (QList<qsizetype>{1, 0, 2}));
        // filtered() returns row positions in sort order. With no filter set, it is exactly the
        // sort order.
        QCOMPARE(state.filtered(now), state.sortOrder());
        // Only v3's "new" matches the NEW chip, and v3 is at row position 2.
        state.tapStatusChip(u"NEW"_s);
        QCOMPARE(state.filtered(now), (QList<qsizetype>{2}));
        state.tapStatusChip(u"NEW"_s); // the selected chip clears its filter
        QVERIFY(!state.filters().statusFilter);
        // SPECIAL matches only v2, at position 1.
        state.tapTypeChip(u"SPECIAL"_s);
        QCOMPARE(state.filtered(now), (QList<qsizetype>{1}));
        // Tapping NORMAL replaces SPECIAL and matches v1 and v3. They stay in sort order: v1
        // (position 0) comes before v3 (position 2).
        state.tapTypeChip(u"NORMAL"_s); // another chip replaces the value
        QCOMPARE(state.filtered(now), (QList<qsizetype>{0, 2}));
        // The type filter NORMAL is still set here, so current-only narrows {v1, v3} to v3, the
        // only one running at noon on New Year's day.
        state.toggleCurrentOnly();
        QCOMPARE(state.filtered(now), (QList<qsizetype>{2}));
        state.toggleCurrentOnly();
        // Current-only is off again. The open-only toggle keeps both v1 (PENDING) and v3 (new)
        // under the NORMAL filter.
        state.toggleOpenOnly();
        QCOMPARE(state.filtered(now), (QList<qsizetype>{0, 2}));
        // The year chip 2024 keeps v3, which starts in 2024, and drops v1, which lies entirely in
        // March 2025.
        state.tapYearChip(u"2024"_s);
        QCOMPARE(state.filtered(now), (QList<qsizetype>{2}));

        // The spy is created here, so it counts only the header taps below and none of the filter
        // taps above.
        QSignalSpy changed(&state, &VacationAdminState::changed);
        // Tapping the column that is already sorted flips its direction. Here that means ascending
        // by start: v3, v1, v2.
        state.tapHeader(kVacationPeriodColumn); // the sorted column flips
        QCOMPARE(state.sort(), (SortState{kVacationPeriodColumn, true}));
        QCOMPARE(ids(state), (QStringList{u"v3"_s, u"v1"_s, u"v2"_s}));
        // Tapping a different column sorts it ascending, shortest request first. v2 covers two
        // days, v3 four and v1 five.
        state.tapHeader(kVacationDaysColumn); // another one sorts ascending
        QCOMPARE(state.sort(), (SortState{kVacationDaysColumn, true}));
        QCOMPARE(ids(state), (QStringList{u"v2"_s, u"v3"_s, u"v1"_s}));
        // Tapping the actions column changes nothing, so the sort state and the change count both
        // stay as they were.
        state.tapHeader(kVacationActionsColumn); // "Aktionen" does not sort
        QCOMPARE(state.sort(), (SortState{kVacationDaysColumn, true}));
        // Only the two taps that changed the sort emitted changed().
        QCOMPARE(changed.count(), 2);
    }
};

// The test runs with a QCoreApplication and no GUI, which is enough for the timers and signals the
// state uses.
QTEST_GUILESS_MAIN(TestVacationAdminState)
#include "tst_vacation_admin_state.moc"
