/*
 * Drives TeamOverviewState through four held fetches (accounts, vacation requests, sick notes,
 * services) that the test answers by hand, so it controls both the outcome and the order in which
 * each load ends. Backend hands the state its four callables. Each loadTeamOverview call takes the
 * next held call of every list, so load k is answered through index k. The cases check that a
 * failed load keeps earlier figures, that a failed first load leaves none, and that only the
 * newest load applies. They also check that a period switch recomputes the series, trends and view
 * from the data already held.
 */
#include "app/operations/team_overview/team_overview_state.h"

#include "tests/app/admin/common/held_fetch.h"
#include "tests/app/operations/team_overview/overview_fixtures.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel::app;
using namespace quorvel::app::overview;
using namespace quorvel::test::overview;
using quorvel::test::HeldFetches;

namespace {
// Fixed reference day. noon() reports this day, so the state's idea of now never depends on the
// real clock.
const QDate kToday(2025, 6, 18);

// Held fetches of the four lists; load k answers with the k-th call of each.
struct Backend {
    HeldFetches<Account> accounts;
    HeldFetches<VacationRequest> vacations;
    HeldFetches<SickNote> sickNotes;
    HeldFetches<ServiceEntry> services;

    TeamOverviewServices callables() {
        return {accounts.callable(), vacations.callable(), sickNotes.callable(), services.callable()};
    }
    // Answers load `k` with `technicians` technicians and `entries` services today.
    void succeed(qsizetype k, int technicians, int entries) {
        QList<Account> list;
        for (int i = 0; i < technicians; ++i)
            list.append(technician(QString::number(i), QStringLiteral("T"), QString::number(i)));
        QList<ServiceEntry> rows;
        for (int i = 0; i < entries; ++i)
            rows.append(service(QStringLiteral("0"), at(kToday, QTime(9, 0))));
        accounts.at(k).succeed(list);
        // One vacation running from yesterday to tomorrow with status NEW; the first test reads it
        // as one open vacation.
        vacations.at(k).succeed({vacation(kToday.addDays(-1), kToday.addDays(1), QStringLiteral("NEW"))});
        sickNotes.at(k).succeed({});
        services.at(k).succeed(rows);
    }
};

QDateTime noon() {
    return QDateTime(kToday, QTime(12, 0));
}
} // namespace

class TestTeamOverviewState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedLoadAfterSuccessKeepsTheFiguresAndSaysSo() {
        Backend backend;
        // The state reads the current time through noon. Before any load it already reports
        // loading and has no data.
        TeamOverviewState state(backend.callables(), noon);
        QVERIFY(state.isLoading());
        QVERIFY(!state.hasData());

        state.loadTeamOverview();
        // Answers load 0 with 3 technicians and 2 services today, which gives 3 technicians and 1
        // open vacation.
        backend.succeed(0, 3, 2);
        QTRY_VERIFY(!state.isLoading());
        QCOMPARE(state.counters().technicians, 3);
        QCOMPARE(state.counters().openVacations, 1);
        QVERIFY(!state.loadFailed());

        // The second call takes held index 1 of every list and sets loading again.
        state.loadTeamOverview();
        QVERIFY(state.isLoading());
        backend.accounts.at(1).succeed({});
        backend.vacations.at(1).succeed({});
        backend.sickNotes.at(1).fail(); // one of four fails the whole load
        backend.services.at(1).succeed({});
        QTRY_VERIFY(!state.isLoading());
        // The failure is flagged, but the figures and raw lists of load 0 stay: 3 technicians, 2
        // services, 3 accounts.
        QVERIFY(state.loadFailed());
        QVERIFY(state.hasData());
        QCOMPARE(state.counters().technicians, 3);
        QCOMPARE(state.counters().services, 2);
        QCOMPARE(state.data().accounts.size(), 3);

        state.loadTeamOverview();
        // A later successful load clears the failure flag and replaces the figures with 1
        // technician.
        backend.succeed(2, 1, 0);
        QTRY_VERIFY(!state.isLoading());
        QVERIFY(!state.loadFailed());
        QCOMPARE(state.counters().technicians, 1);
    }

    void failedFirstLoadHasNoFigures() {
        Backend backend;
        TeamOverviewState state(backend.callables(), noon);
        state.loadTeamOverview();
        backend.accounts.at(0).fail();
        backend.vacations.at(0).succeed({});
        backend.sickNotes.at(0).succeed({});
        backend.services.at(0).fail();
        QTRY_VERIFY(!state.isLoading());
        QVERIFY(state.loadFailed());
        QVERIFY(!state.hasData());
    }

    void onlyTheNewestLoadApplies() {
        Backend backend;
        TeamOverviewState state(backend.callables(), noon);
        state.loadTeamOverview();
        // Two loads back to back hold calls 0 and 1, and only load 1 is the newest.
        state.loadTeamOverview();
        backend.succeed(1, 2, 0);
        QTRY_COMPARE(state.counters().technicians, 2);
        QVERIFY(!state.isLoading());
        // The older load ends later: its lists are dropped, and its failure says nothing either.
        backend.succeed(0, 5, 0);
        QTRY_VERIFY(backend.services.at(0).finished());
        // Lets any late completion of load 0 run before the figures are checked again.
        QCoreApplication::processEvents();
        QCOMPARE(state.counters().technicians, 2);
        QVERIFY(!state.isLoading());

        state.loadTeamOverview();
        state.loadTeamOverview();
        backend.succeed(3, 4, 0);
        QTRY_COMPARE(state.counters().technicians, 4);
        // Loads 2 and 3 run; load 3 answers first with 4 technicians and load 2 then fails late.
        // loadFailed must stay false because that failure belongs to a superseded load.
        backend.accounts.at(2).fail();
        backend.vacations.at(2).succeed({});
        backend.sickNotes.at(2).succeed({});
        backend.services.at(2).succeed({});
        QTRY_VERIFY(backend.services.at(2).finished());
        QCoreApplication::processEvents();
        QVERIFY(!state.loadFailed());
    }

    void periodSwitchRecomputesWithoutARequest() {
        Backend backend;
        TeamOverviewState state(backend.callables(), noon);
        TeamOverviewData data;
        // Three services: today, 10 days ago and 40 days ago.
        data.services = {service(QStringLiteral("a"), at(kToday)),
                         service(QStringLiteral("a"), at(kToday.addDays(-10))),
                         service(QStringLiteral("a"), at(kToday.addDays(-40)))};
        // Puts the data in directly with kToday as the reference day, without any fetch. The
        // default period gives a 7-entry series that ends with today.
        state.applyTeamOverviewData(data, kToday);
        QCOMPARE(state.series(Kpi::Services), (QList<int>{0, 0, 0, 0, 0, 0, 1}));
        QCOMPARE(state.trend(Kpi::Services), std::optional<double>(0.0)); // 1 against the one of day 10
        // The data holds no sick notes, so the Sick trend is an empty optional rather than a
        // number.
        QCOMPARE(state.trend(Kpi::Sick), std::optional<double>());

        QSignalSpy changed(&state, &TeamOverviewState::changed);
        state.setPeriodDays(30);
        QCOMPARE(changed.count(), 1);
        // The switch emits changed once and starts no services fetch.
        QCOMPARE(backend.services.count(), 0);
        QCOMPARE(state.series(Kpi::Services).size(), 30);
        // In a 30-day series ending today, index 19 lies 29 − 19 = 10 days back, which is the
        // service of day −10.
        QCOMPARE(state.series(Kpi::Services).at(19), 1);
        QCOMPARE(state.trend(Kpi::Services), std::optional<double>(1.0)); // 2 against 1 (day 40)

        const TeamOverviewView view = state.view();
        QCOMPARE(view.periodDays, 30);
        QCOMPARE(view.heatmap.size(), 30);
        // A trend of 1.0 is rendered as the text +100% vs 30T.
        QCOMPARE(view.kpis[std::size_t(Kpi::Services)].trend->text, QStringLiteral("+100% vs 30T"));
        // Only the two services within the 30-day period are counted; the one from day −40 falls
        // outside.
        QCOMPARE(view.types.total, 2);
        const TeamOverviewState::History history = state.history(Kpi::Services);
        QCOMPARE(history.last7.size(), 7);
        // history gives both windows, 7 and 30 days, whatever period is chosen.
        QCOMPARE(history.last30.size(), 30);

        state.setPeriodDays(14); // no such choice
        QCOMPARE(state.periodDays(), 30);
    }
};

QTEST_GUILESS_MAIN(TestTeamOverviewState)
#include "tst_team_overview_state.moc"
