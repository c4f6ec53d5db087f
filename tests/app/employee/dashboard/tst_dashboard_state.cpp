// The dashboard's state against the development backend: the copies first,
// the reads the company switches ask for, unreadable copies, the queue runs
// and the result of the service entry form.

#include "app/core/cache/offline_cache.h"
#include "app/core/queue/sync_queue_form.h"
#include "app/employee/dashboard/dashboard_state.h"
#include "tests/app/employee/dashboard/dashboard_fixture.h"
#include "tests/support/await.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>

using namespace quorvel;
using app::DashboardFeedback;
using app::DashboardState;
using test::await;

// Registration lets the QSignalSpy arguments of the feedback signal be turned back into
// DashboardFeedback with value<>().
Q_DECLARE_METATYPE(quorvel::app::DashboardFeedback)

namespace {

// Request paths whose requests the test server counts or holds.
const QString kDashboard = QStringLiteral("/dashboard");
const QString kRank = QStringLiteral("/dashboard/rank");
const QString kCompany = QStringLiteral("/company");

// A fixed local moment in March 2026, stored as the date of the figures copy so that the restored
// month name is "März".
qint64 marchMillis() {
    return QDateTime(QDate(2026, 3, 10), QTime(8, 0)).toMSecsSinceEpoch();
}

// Writes the copies a previous run would have left: company switches all on, figures, a ranking
// whose third entry has no name, and earnings hidden; tests that need a broken copy overwrite one
// key afterward.
void storeAllCopies(test::DashboardBackend &backend) {
    backend.storeCopy(QStringLiteral("company_settings"),
                      QStringLiteral(R"({"id":"c1","payslip":true,"provision":true,"ranking":true})"));
    backend.storeCopy(
        QStringLiteral("dashboard_cache"),
        QStringLiteral(R"({"currentProvision":321.5,"lastProvision":300,"date":%1})").arg(marchMillis()));
    backend.storeCopy(
        QStringLiteral("rank_cache"),
        QStringLiteral(R"([{"name":"Anna K.","points":90},{"name":"Ben L.","points":70},{"points":50}])"));
    // Stored as the JSON text "false", which the restored state shows as earnings not visible and
    // not pending.
    backend.storeCopy(QStringLiteral("earnings_visible"), QStringLiteral("false"));
}

} // namespace

class TestDashboardState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QStandardPaths test mode keeps anything written to standard locations away from the user's
    // own directories.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void switchesDecideTheRequests_data();
    void switchesDecideTheRequests();
    void copiesShowBeforeTheAnswers();
    void rankingCopyIsItsListAsReceived();
    void unreadableCopyCountsAsNone_data();
    void unreadableCopyCountsAsNone();
    void failedRunIsRestartedOnlyByTheButton();
    void refusedEntryIsNamedAndTheRestSent();
    void unreadableQueueIsNamedOnce();
    void serviceEntryResult_data();
    void serviceEntryResult();
    void lateAnswerAfterCloseChangesNothing();
};

// Every combination of the provision and ranking switches; payslip is on in each company answer.
void TestDashboardState::switchesDecideTheRequests_data() {
    QTest::addColumn<bool>("provision");
    QTest::addColumn<bool>("ranking");
    QTest::newRow("both") << true << true;
    QTest::newRow("provision only") << true << false;
    QTest::newRow("ranking only") << false << true;
    QTest::newRow("neither") << false << false;
}

void TestDashboardState::switchesDecideTheRequests() {
    QFETCH(bool, provision);
    QFETCH(bool, ranking);
    test::DashboardBackend backend;
    backend.answerCompany(true, provision, ranking);
    DashboardState state(backend.api);
    // refreshCompanyFlags reads /company; the figures and ranking reads follow only for the
    // switches that are on.
    await(state.refreshCompanyFlags());
    QVERIFY(!state.data().loading);
    QCOMPARE(state.data().flags, (app::CompanyFeatureFlags{true, provision, ranking}));
    backend.drainRequests();
    QCOMPARE(backend.server.requestsTo(kCompany).size(), 1);
    // QTRY waits because the follow-up reads are still running after refreshCompanyFlags has
    // finished.
    QTRY_COMPARE(backend.server.requestsTo(kDashboard).size(), provision ? 1 : 0);
    QTRY_COMPARE(backend.server.requestsTo(kRank).size(), ranking ? 1 : 0);
    // What arrived is shown and stored; a switched-off read leaves its part untouched.
    QTRY_COMPARE(state.data().rankingLoaded, ranking);
    QTRY_COMPARE(backend.secureStorage.values.contains(QStringLiteral("dashboard_cache")), provision);
    // monthName stays empty when no figures read took place.
    QCOMPARE(state.data().monthName.isEmpty(), !provision);
    // The company answer is stored as a copy whichever switches it carries.
    QVERIFY(
        backend.secureStorage.values.value(QStringLiteral("company_settings")).contains(u"\"provision\""));
}

void TestDashboardState::copiesShowBeforeTheAnswers() {
    test::DashboardBackend backend;
    storeAllCopies(backend);
    // Holding /company keeps the backend silent, so every value checked first must come from the
    // copies.
    backend.server.holdRequests(kCompany);
    DashboardState state(backend.api);
    await(state.initDashboard());
    const app::DashboardData &data = state.data();
    QVERIFY(!data.loading);
    QCOMPARE(data.flags, (app::CompanyFeatureFlags{true, true, true}));
    QCOMPARE(data.currentProvision, 321.5);
    QCOMPARE(data.lastProvision, 300.0);
    QCOMPARE(data.monthName, QStringLiteral("März"));
    QVERIFY(data.rankingLoaded);
    QCOMPARE(data.ranking.size(), 3);
    // The nameless entry of the ranking copy is restored as "Unbekannt".
    QCOMPARE(data.ranking.at(2).name, QStringLiteral("Unbekannt"));
    QVERIFY(!data.earningsPending);
    QVERIFY(!data.earningsVisible);
    // Shown while the backend has not answered yet.
    QTRY_COMPARE(backend.server.heldRequestCount(), 1);
    QVERIFY(backend.server.requestsTo(kDashboard).isEmpty());

    // The backend fails: everything stays as restored. (QtNetwork may send a
    // GET again whose connection closed unanswered: that one fails too.)
    backend.server.answerWith(kCompany, 500, QByteArrayLiteral("{}"));
    backend.server.releaseHeldRequests();
    backend.drainRequests();
    // The failed company read keeps the restored switches and figures and starts no figures read.
    QCOMPARE(state.data().flags, (app::CompanyFeatureFlags{true, true, true}));
    QCOMPARE(state.data().currentProvision, 321.5);
    QVERIFY(backend.server.requestsTo(kDashboard).isEmpty());
}

void TestDashboardState::rankingCopyIsItsListAsReceived() {
    test::DashboardBackend backend;
    backend.answerCompany(false, false, true);
    const QByteArray list = "[ {\"name\" : \"\\u00c4nne\", \"points\":12, \"x\":[1]},\n{\"points\":7.9} ]";
    // The answer wraps the list in an object with another key; only the "ranks" array is stored.
    backend.server.answerWith(kRank, 200, "{\"ranks\": " + list + ", \"other\":1}");
    {
        // Its own scope destroys this state before the second is built, like a restart with the
        // same storage.
        DashboardState state(backend.api);
        await(state.refreshCompanyFlags());
        QTRY_VERIFY(state.data().rankingLoaded);
        // The copy is the received bytes of the array, spacing and escapes included, not a
        // re-encoded form.
        QTRY_COMPARE(backend.secureStorage.values.value(QStringLiteral("rank_cache")),
                     QString::fromUtf8(list));
    }
    // The next start shows it from the copy.
    backend.server.holdRequests(kCompany);
    DashboardState state(backend.api);
    await(state.initDashboard());
    QVERIFY(state.data().rankingLoaded);
    // Restored from the copy, the escape becomes Ä, "x" is dropped, the nameless entry becomes
    // "Unbekannt" and 7.9 is cut to 7.
    QCOMPARE(state.data().ranking,
             (QList<app::RankingEntry>{{QStringLiteral("\u00c4nne"), 12}, {QStringLiteral("Unbekannt"), 7}}));
}

// Each row breaks one copy: text that is no JSON, a value of the wrong kind, an entry without
// points, an object where a list belongs, or an unreadable queue.
void TestDashboardState::unreadableCopyCountsAsNone_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("company copy no JSON")
        << QStringLiteral("company_settings") << QStringLiteral("{\"provision\":");
    QTest::newRow("company switch no boolean")
        << QStringLiteral("company_settings") << QStringLiteral(R"({"provision":"yes","ranking":true})");
    QTest::newRow("figures of the wrong kind")
        << QStringLiteral("dashboard_cache") << QStringLiteral(R"({"currentProvision":"12","date":1})");
    QTest::newRow("ranking entry without points")
        << QStringLiteral("rank_cache") << QStringLiteral(R"([{"name":"A","points":3},{"name":"B"}])");
    QTest::newRow("ranking copy no list")
        << QStringLiteral("rank_cache") << QStringLiteral(R"({"ranks":[]})");
    QTest::newRow("queue no JSON") << QStringLiteral("sync_queue") << QStringLiteral("[{");
}

void TestDashboardState::unreadableCopyCountsAsNone() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    test::DashboardBackend backend;
    storeAllCopies(backend);
    // Overwrites just that key after all copies were stored, so the other parts can still restore.
    backend.storeCopy(key, value);
    backend.answerCompany(false, true, true);
    backend.server.holdRequests(kCompany);
    DashboardState state(backend.api);
    await(state.initDashboard());
    // The broken copy left its part as on a first start; the others restored.
    const app::DashboardData &data = state.data();
    // loading stays on only when the company copy is the broken one, since then no switches could
    // be restored.
    QCOMPARE(data.loading, key == u"company_settings");
    QCOMPARE(data.currentProvision, key == u"dashboard_cache" ? 0.0 : 321.5);
    QCOMPARE(data.rankingLoaded, key != u"rank_cache");
    // The backend is asked as usual, and its answer fills the state.
    QTRY_COMPARE(backend.server.heldRequestCount(), 1);
    backend.server.releaseHeldRequests();
    backend.server.clearFaults();
    // The company answer is set again before the refresh so the backend answers as usual.
    backend.answerCompany(false, true, true);
    await(state.refreshDashboard());
    QVERIFY(!state.data().loading);
    QCOMPARE(state.data().flags, (app::CompanyFeatureFlags{false, true, true}));
    QTRY_VERIFY(state.data().rankingLoaded);
    // (The client may send the released request again: one or two reads.)
    QTRY_VERIFY(!backend.server.requestsTo(kDashboard).isEmpty());
    QTRY_VERIFY(
        backend.secureStorage.values.value(QStringLiteral("dashboard_cache")).contains(u"lastProvision"));
    // The queue key gets no answer to replace it, so only the other keys are checked for
    // replacement.
    if (key != u"sync_queue")
        QTRY_VERIFY(backend.secureStorage.values.value(key) != value); // replaced by the answer
}

void TestDashboardState::failedRunIsRestartedOnlyByTheButton() {
    test::DashboardBackend backend;
    backend.answerCompany(false, true, false);
    // Two queued entries meet a backend that answers /services with 500.
    backend.queueEntries(2);
    backend.server.answerWith(QStringLiteral("/services"), 500, QByteArrayLiteral("{}"));
    DashboardState state(backend.api);
    QSignalSpy feedback(&state, &DashboardState::feedback);
    await(state.initDashboard());
    QTRY_VERIFY(state.data().sync.syncFailed);
    QTRY_VERIFY(!state.data().sync.syncing);
    // One post only: the first failure ends the run with both entries still queued.
    QCOMPARE(backend.postedServices(), 1);
    QCOMPARE(state.data().sync.queuedCount, 2);
    QCOMPARE(feedback.last().at(0).value<DashboardFeedback>(), DashboardFeedback::SyncFailed);

    // The backend would accept now, but a refresh only counts.
    backend.server.clearFaults();
    backend.answerCompany(false, true, false);
    backend.queueEntries(1); // as the form would have appended meanwhile
    await(state.refreshDashboard());
    // The refresh recounts the queue to three but leaves syncFailed set and starts no run.
    QCOMPARE(state.data().sync.queuedCount, 3);
    QVERIFY(state.data().sync.syncFailed);
    QVERIFY(!state.data().sync.syncing);
    // Waits 100 ms, time in which a run would have posted its first entry.
    QTest::qWait(100); // a run would have started its first send by now
    QCOMPARE(backend.postedServices(), 1);

    // The banner's button: all three, oldest first, and the reload of the figures.
    backend.server.clearRequests();
    // flushSyncQueue is what the banner's button calls; it retries the failed run.
    await(state.flushSyncQueue());
    QCOMPARE(backend.postedServices(), 3);
    QStringList orders;
    for (const auto &request : backend.server.requestsTo(QStringLiteral("/services")))
        orders.append(QString::fromUtf8(request.body.mid(request.body.indexOf("taskId") + 9, 12)));
    // The entries are posted oldest first, in the order they were queued.
    QCOMPARE(orders, (QStringList{u"000000000001"_qs, u"000000000002"_qs, u"000000000003"_qs}));
    QVERIFY(!state.data().sync.syncFailed);
    QCOMPARE(state.data().sync.queuedCount, 0);
    // syncTotal keeps the size of the finished run after the queue is empty.
    QCOMPARE(state.data().sync.syncTotal, 3);
    // An emptied queue removes its storage key rather than storing an empty list.
    QVERIFY(!backend.secureStorage.values.contains(QStringLiteral("sync_queue")));
    QCOMPARE(feedback.last().at(0).value<DashboardFeedback>(), DashboardFeedback::SyncSucceeded);
    // A successful run reloads the figures once.
    QTRY_COMPARE(backend.server.requestsTo(kDashboard).size(), 1);
}

void TestDashboardState::refusedEntryIsNamedAndTheRestSent() {
    test::DashboardBackend backend;
    backend.answerCompany(false, false, false);
    backend.queueEntries(3);
    // The head entry lost its type: the backend refuses it with a 400.
    QList<QCborMap> queue =
        app::decodeSyncQueue(backend.secureStorage.values.value(QStringLiteral("sync_queue")));
    // An empty type makes the backend refuse the head entry with a 400.
    queue[0].insert(QStringLiteral("type"), QString());
    backend.secureStorage.values.insert(QStringLiteral("sync_queue"), app::encodeSyncQueue(queue));
    DashboardState state(backend.api);
    QSignalSpy notices(&state, &DashboardState::queueNotice);
    await(state.initDashboard());
    // All three are posted: the refused entry is dropped and the run goes on with the rest.
    QTRY_COMPARE(backend.postedServices(), 3);
    QTRY_VERIFY(!state.data().sync.syncing);
    QVERIFY(!state.data().sync.syncFailed);
    QCOMPARE(state.data().sync.queuedCount, 0);
    QVERIFY(!backend.secureStorage.values.contains(QStringLiteral("sync_queue")));
    // The notice names the task id, the empty type in parentheses and the server's message.
    const QStringList expected{
        QStringLiteral("Leistung 000000000001 () wurde vom Server abgelehnt und verworfen: "
                       "taskId und type dürfen nicht leer sein")};
    QCOMPARE(state.data().queueNotices, expected);
    // The notice is kept in the state and also sent once through queueNotice.
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().at(0).toString(), expected.first());
    // The two after it reached the backend.
    QCOMPARE(backend.server.data().business().services.last().taskId, QStringLiteral("000000000003"));
}

void TestDashboardState::unreadableQueueIsNamedOnce() {
    test::DashboardBackend backend;
    backend.answerCompany(false, false, false);
    // A queue copy that is no JSON at all.
    backend.storeCopy(QStringLiteral("sync_queue"), QStringLiteral("{\"kaputt\""));
    const QString notice = QStringLiteral(
        "Ältere gespeicherte Leistungen konnten nicht gelesen werden und wurden beiseitegelegt.");
    {
        DashboardState state(backend.api);
        await(state.initDashboard());
        QCOMPARE(state.data().queueNotices, QStringList{notice});
        QCOMPARE(state.data().sync.queuedCount, 0);
        // A refresh does not add the notice a second time.
        await(state.refreshDashboard());
        QCOMPARE(state.data().queueNotices, QStringList{notice});
    }
    // The unreadable text is kept under its own key instead of being deleted.
    QVERIFY(backend.secureStorage.values.value(QStringLiteral("sync_queue_unreadable")).contains(u"kaputt"));
    // The next dashboard (after a restart, say) does not say it again.
    backend.queueEntries(1);
    DashboardState next(backend.api);
    await(next.initDashboard());
    // The notice about the set-aside queue is not repeated, while the readable new queue is sent
    // as usual.
    QVERIFY(next.data().queueNotices.isEmpty());
    QTRY_COMPARE(backend.postedServices(), 1);
    // The run ends (entry removed from the store, pause over) before the
    // backend and its store go away.
    QTRY_VERIFY(!next.data().sync.syncing);
    QCOMPARE(next.data().sync.queuedCount, 0);
}

// The form's result: true means sent, false means queued, anything else means closed without a
// result.
void TestDashboardState::serviceEntryResult_data() {
    QTest::addColumn<QVariant>("result");
    QTest::addColumn<bool>("provision");
    QTest::addColumn<bool>("reload");
    QTest::addColumn<bool>("recount"); // the queue is read again
    QTest::newRow("sent, provision on") << QVariant(true) << true << true << true;
    QTest::newRow("sent, provision off") << QVariant(true) << false << false << true;
    QTest::newRow("queued") << QVariant(false) << true << false << true;
    QTest::newRow("queued, provision off") << QVariant(false) << false << false << true;
    QTest::newRow("closed without result") << QVariant() << true << false << false;
    // QVariant(1) does not count as true, so it is treated like no result.
    QTest::newRow("not exactly true") << QVariant(1) << true << false << false;
}

void TestDashboardState::serviceEntryResult() {
    QFETCH(QVariant, result);
    QFETCH(bool, provision);
    QFETCH(bool, reload);
    QFETCH(bool, recount);
    test::DashboardBackend backend;
    backend.answerCompany(false, provision, false);
    DashboardState state(backend.api);
    await(state.refreshCompanyFlags());
    backend.drainRequests();
    QTRY_COMPARE(backend.server.requestsTo(kDashboard).size(), provision ? 1 : 0);
    backend.server.clearRequests();
    // The form stored its entry for later (or an older one waits) while it was open.
    backend.queueEntries(1);
    QSignalSpy feedback(&state, &DashboardState::feedback);
    await(state.serviceEntryClosed(result));
    backend.drainRequests();
    QCOMPARE(backend.server.requestsTo(kDashboard).size(), reload ? 1 : 0);
    // Both sent and queued results read the queue again; only a sent result with provision on
    // reloads the figures.
    QCOMPARE(state.data().sync.queuedCount, recount ? 1 : 0);
    // Counted only: the send has just failed, no run starts on its own.
    QVERIFY(!state.data().sync.syncing);
    QVERIFY(feedback.isEmpty());
    QCOMPARE(backend.postedServices(), 0);
}

void TestDashboardState::lateAnswerAfterCloseChangesNothing() {
    test::DashboardBackend backend;
    backend.answerCompany(true, true, true);
    backend.server.holdRequests(kDashboard);
    // Built on the heap so that it can be destroyed while its figures read is still held.
    auto *state = new DashboardState(backend.api);
    await(state->refreshCompanyFlags());
    QTRY_COMPARE(backend.server.heldRequestCount(), 1);
    // The state is gone before the held read is released and answered.
    delete state;
    backend.server.clearFaults();
    backend.server.releaseHeldRequests();
    backend.drainRequests();
    // The failed read after the close neither crashed nor wrote a copy.
    QVERIFY(!backend.secureStorage.values.contains(QStringLiteral("dashboard_cache")));
}

// The state needs no widgets, so a GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestDashboardState)
#include "tst_dashboard_state.moc"
