/*
 * Tests SyncQueue, the stored queue of service entries that a run sends to the backend in order.
 * Each test builds a Store, whose SyncQueue reaches a FakeSecureStorage through a forwarding
 * handler, so the test can see and interleave storage calls. It also builds a Dashboard that logs
 * every hook call, and a Backend whose post records each entry, yields for a short round trip and
 * throws at chosen indexes. Tests await enqueueServiceEntry, loadSyncQueue, flushSyncQueue or
 * clearSyncQueue, then compare the log, the posts and the text left in the fake store. Callbacks
 * on Backend and Store start a second append, run or wipe at a chosen point inside a run.
 */
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/queue/sync_queue.h"
#include "engine/binary_messenger.h"
#include "engine/codec.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include "tests/support/await.h"
#include "tests/support/fake_secure_storage.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::test::await;

namespace {

// The forwarding handler in Store is registered under this name on the front hub and passes each
// message on under the same name to the back hub.
const QString kStoreChannel = QStringLiteral("quorvel/secure_storage");
// Keys the tests read straight from fake.values. The first holds the queue text. The second holds
// the texts set aside because they could not be read, decoded with decodeSyncQueueAside.
const QString kQueueKey = QStringLiteral("sync_queue");
const QString kAsideKey = QStringLiteral("sync_queue_unreadable");
// Two accounts for the tests on which entries a signed-in account may see and send.
const QString kAccount = QStringLiteral("konto-1");
const QString kOtherAccount = QStringLiteral("konto-2");
// The runs' pause after each sent entry: short, as the service's settings give it in tests.
constexpr std::chrono::milliseconds kPause{20};

// Test texts write ' for ".
QString jsonText(const char *text) {
    // Every apostrophe is replaced, so a test text cannot hold a literal apostrophe.
    return QString::fromUtf8(text).replace(u'\'', u'"');
}

// Builds the stored map for entry n through syncQueueEntry. The taskId is the fixed prefix
// followed by n, so entry(1) gives "100000000001", as the expected lists use. Odd n are express.
// The seconds of the timestamp are n, so n must stay below 60 for the QTime to be valid.
QCborMap entry(int n) {
    QueuedServiceEntry e;
    e.taskId = QStringLiteral("10000000000%1").arg(n);
    e.type = QStringLiteral("ROUTER");
    e.serial = QStringLiteral("SN-%1").arg(n);
    e.note = QStringLiteral("Notiz %1").arg(n);
    e.express = n % 2 == 1;
    return syncQueueEntry(e, QDateTime(QDate(2024, 3, 31), QTime(1, 59, n), Qt::LocalTime));
}

// Turns literal texts into a QStringList for expected logs and id lists.
QStringList strings(std::initializer_list<const char *> texts) {
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Takes the taskId of each entry in order. A missing or non-text taskId gives an empty string, not
// an error.
QStringList taskIds(const QList<QCborMap> &entries) {
    QStringList ids;
    for (const QCborMap &e : entries)
        ids.append(e.value(QStringLiteral("taskId")).toString());
    return ids;
}

// The dashboard side of a run: the state fields of the dashboard and a log of
// every hook call. The log lives outside, so that it can be read after the
// dashboard is gone.
class Dashboard : public QObject, public SyncQueueHooks {
public:
    // The log is not owned. It must outlive every hook call, which is why it lives in the test and
    // survives a deleted Dashboard.
    explicit Dashboard(QStringList *log)
        : m_log(log) {}

    // The queue reads these back through syncing(), syncFailed() and syncCurrent().
    // markSyncStarted sets syncingFlag, clears failedFlag and resets current. markSyncFinished
    // clears syncingFlag.
    bool syncingFlag = false;
    bool failedFlag = false;
    int current = 0;
    int total = 0;
    int queued = 0;
    QString account = kAccount; // empty: signed out

    // Clearing account makes this return empty. The tests use that to sign out before or during a
    // run.
    QString signedInAccountId() const override { return account; }
    bool syncing() const override { return syncingFlag; }
    bool syncFailed() const override { return failedFlag; }
    int syncCurrent() const override { return current; }
    // Each progress step is logged against the total set by markSyncStarted, for example "current
    // 2 of 3" while the second of three entries is sent.
    void setSyncCurrent(int value) override {
        current = value;
        m_log->append(QStringLiteral("current %1 of %2").arg(current).arg(total));
    }
    void markSyncStarted(const QList<QCborMap> &queue) override {
        syncingFlag = true;
        failedFlag = false;
        total = int(queue.size());
        current = 0;
        m_log->append(QStringLiteral("started %1").arg(total));
    }
    void markSyncFailed() override {
        failedFlag = true;
        m_log->append(QStringLiteral("failed"));
    }
    // queued keeps the number of entries handed back as left. The tests compare it with what is
    // stored for the account.
    void markSyncFinished(const QList<QCborMap> &left) override {
        queued = int(left.size());
        syncingFlag = false;
        m_log->append(QStringLiteral("finished %1").arg(queued));
    }
    // Logs the refused entry's taskId and the reason, for example "refused 100000000001: type
    // fehlt".
    void markEntryRefused(const QCborMap &entry, const QString &reason) override {
        m_log->append(
            QStringLiteral("refused %1: %2").arg(entry.value(QStringLiteral("taskId")).toString(), reason));
    }
    void markUnreadableKeptAside() override { m_log->append(QStringLiteral("kept aside")); }
    // Completes without suspending. In the expected logs it appears only after "haptic success",
    // at the end of a run that did not fail.
    QCoro::Task<> fetchProvision() override {
        m_log->append(QStringLiteral("fetchProvision"));
        co_return;
    }
    void hapticSyncStarted() override { m_log->append(QStringLiteral("haptic start")); }
    void hapticSyncSucceeded() override { m_log->append(QStringLiteral("haptic success")); }
    void vibrate() override { m_log->append(QStringLiteral("vibrate")); }

private:
    QStringList *m_log;
};

// POST /services as the run sees it: each call takes a short round trip on the
// event loop; the post with index `failAt` fails, the one with index
// `refuseAt` is refused for good.
struct Backend {
    // received and at run in parallel: for each post, the entry and the milliseconds elapsed since
    // the Backend was built, in call order. The gaps between at values are checked against kPause.
    QList<QueuedServiceEntry> received;
    QList<qint64> at;
    QElapsedTimer clock;
    // An index of -1 matches no post, so nothing fails or is refused.
    int failAt = -1;
    int refuseAt = -1;
    // whileSending runs synchronously inside post before the round trip, while the run is
    // suspended in its send. whenAnswered runs after the round trip but before any throw.
    std::function<void(int index)> whileSending;
    std::function<void(int index)> whenAnswered; // just before a send completes

    Backend() { clock.start(); }

    // The index is taken from received.size() before the append, so the first post has index 0.
    // The order is record, whileSending, a 5 ms sleep, whenAnswered, then the throws, so a failure
    // reaches the run only after the delay. If failAt and refuseAt are equal, failAt is checked
    // first and wins.
    QCoro::Task<> post(QueuedServiceEntry sent) {
        const int index = int(received.size());
        received.append(sent);
        at.append(clock.elapsed());
        if (whileSending)
            whileSending(index);
        // Sleeping yields to the event loop, so appends, runs or timers started by the hooks can
        // make progress while the post is in flight.
        QCoro::Task<> roundTrip = QCoro::sleepFor(std::chrono::milliseconds(5));
        co_await std::move(roundTrip);
        if (whenAnswered)
            whenAnswered(index);
        if (index == failAt)
            throw std::runtime_error("HTTP 503 /services");
        // EntryRefused, unlike the runtime_error above, marks one entry as refused for good. The
        // refused tests expect the run to drop that entry and go on.
        if (index == refuseAt)
            throw EntryRefused(QStringLiteral("type fehlt"));
    }

    // The lambda captures this, so the Backend must outlive every run that uses the returned
    // sender.
    SendServiceEntry sender() {
        return [this](QueuedServiceEntry sent) {
            return post(std::move(sent));
        };
    }
};

// The secure store behind a tap: the queue's store talks to one hub, whose
// native side passes every call on to the fake on a second hub, after telling
// the test about it.
struct Store {
    // The queue talks to front. The handler set on front's native side forwards to back, whose
    // native side is served by the fake.
    engine::MessageHub front;
    engine::MessageHub back;
    // Members are built in declaration order, so both hubs exist before the fake and the queue use
    // them.
    test::FakeSecureStorage fake{back.nativeSide()};
    // Called with the method name and the "key" argument of each decoded storage call, before the
    // call reaches the fake.
    std::function<void(const QString &method, const QString &key)> onCall;
    // Declared last, so the SecureStorage it wraps is built on a front hub that already exists.
    SyncQueue queue{SecureStorage(front.appSide())};

    Store() {
        engine::BinaryMessenger *const forward = back.appSide();
        front.nativeSide()->setMessageHandler(
            kStoreChannel, [this, forward](const QByteArray &message, engine::BinaryMessenger::Reply reply) {
                // A message that does not decode as a method call is still forwarded, just without
                // telling onCall.
                if (onCall) {
                    if (const auto call = engine::decodeMethodCall(message))
                        onCall(call->method, call->arguments.toMap().value(QStringLiteral("key")).toString());
                }
                // Forwarding after onCall means a test sees each call before the fake handles it.
                // The reply goes back to the queue unchanged.
                forward->send(kStoreChannel, message, std::move(reply));
            });
    }

    // Reads the fake directly, bypassing the queue. A missing key is passed to decodeSyncQueue as
    // nullopt.
    QList<QCborMap> stored() const {
        const auto found = fake.values.constFind(kQueueKey);
        return decodeSyncQueue(found == fake.values.constEnd() ? std::nullopt : std::optional(*found));
    }

    // Appends entries 1 to count in order, awaiting each one, so the stored order is fixed.
    void fill(int count, const QString &account = kAccount) {
        for (int n = 1; n <= count; ++n)
            await(queue.enqueueServiceEntry(account, entry(n)));
    }

    // Goes through loadSyncQueue, so it sees only the entries that a load returns for that
    // account.
    QStringList ownTaskIds(const QString &account) {
        return taskIds(await(queue.loadSyncQueue(account)).entries);
    }
};

} // namespace

// Needed so QTest columns and QFETCH can hold std::optional<QString>.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestSyncQueue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the failing index, the number of posts, the taskIds left stored and the whole
    // hook log. A failure at index i means i+1 posts: every entry before it and the failing one.
    // That entry and all after it stay stored, and no fetchProvision follows a failure.
    void runSendsInOrderAndStopsAtTheFirstFailure_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("all three accepted")
            << -1 << 3 << QStringList()
            << strings({"haptic start", "started 3", "current 1 of 3", "current 2 of 3", "current 3 of 3",
                        "finished 0", "haptic success", "fetchProvision"});
        QTest::newRow("the second fails") << 1 << 2 << strings({"100000000002", "100000000003"})
                                          << strings({"haptic start", "started 3", "current 1 of 3",
                                                      "current 2 of 3", "failed", "finished 2", "vibrate"});
        QTest::newRow("the first fails")
            << 0 << 1 << strings({"100000000001", "100000000002", "100000000003"})
            << strings({"haptic start", "started 3", "current 1 of 3", "failed", "finished 3", "vibrate"});
    }

    void runSendsInOrderAndStopsAtTheFirstFailure() {
        QFETCH(int, failAt);
        QFETCH(int, posts);
        QFETCH(QStringList, left);
        QFETCH(QStringList, log);
        Store store;
        store.fill(3);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        backend.failAt = failAt;

        // Arguments are the dashboard as context object, the hooks, the sender and the pause after
        // each sent entry.
        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));

        QCOMPARE(events, log);
        QCOMPARE(backend.received.size(), posts);
        // Each post carries the fields of the stored map for the entry at that position. Serial
        // and note arrive as present optionals.
        for (int i = 0; i < posts; ++i) {
            const QCborMap sent = entry(i + 1);
            QCOMPARE(backend.received.at(i).taskId, sent.value(QStringLiteral("taskId")).toString());
            QCOMPARE(backend.received.at(i).serial,
                     std::optional(sent.value(QStringLiteral("serial")).toString()));
            QCOMPARE(backend.received.at(i).note,
                     std::optional(sent.value(QStringLiteral("note")).toString()));
            QCOMPARE(backend.received.at(i).express, sent.value(QStringLiteral("express")).toBool());
        }
        // Each send after a success waits the full pause.
        for (int i = 1; i < posts; ++i)
            QVERIFY2(backend.at.at(i) - backend.at.at(i - 1) >= kPause.count(),
                     qPrintable(QStringLiteral("%1 ms apart").arg(backend.at.at(i) - backend.at.at(i - 1))));
        QCOMPARE(taskIds(store.stored()), left);
        QCOMPARE(store.fake.values.contains(kQueueKey), !left.isEmpty());
        QCOMPARE(dashboard.syncingFlag, false);
        // failedFlag stays set after a failed run, because markSyncFinished does not clear it.
        QCOMPARE(dashboard.failedFlag, failAt >= 0);
        QCOMPARE(dashboard.queued, left.size());
    }

    // Each row is the raw stored text, the posts, whether the run fails, the number of entries
    // left, and the serial and express of the first post. A row whose first entry cannot be read
    // makes no post and keeps the entry stored. In the last row the good entry is sent and
    // removed, and the run then fails on the second, which stays.
    void entryIsReadForSendingByItsShape_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("posts");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("left");
        QTest::addColumn<std::optional<QString>>("serial");
        QTest::addColumn<bool>("express");
        // nullopt, for rows whose serial must arrive absent or that make no post.
        const std::optional<QString> none;
        QTest::newRow("express absent is false")
            << jsonText("[{'taskId':'100000000001','type':'ROUTER','serial':'S','note':''}]") << 1 << false
            << 0 << std::optional(QStringLiteral("S")) << false;
        QTest::newRow("serial and note null are none")
            << jsonText(
                   "[{'taskId':'100000000001','type':'SERVICE_X','serial':null,'note':null,'express':true}]")
            << 1 << false << 0 << none << true;
        QTest::newRow("only taskId and type")
            << jsonText("[{'taskId':'100000000001','type':'ROUTER'}]") << 1 << false << 0 << none << false;
        QTest::newRow("taskId a number fails the run")
            << jsonText("[{'taskId':100000000001,'type':'ROUTER','serial':'','note':'','express':false}]")
            << 0 << true << 1 << none << false;
        QTest::newRow("express as text fails the run")
            << jsonText("[{'taskId':'1','type':'ROUTER','express':'false'}]") << 0 << true << 1 << none
            << false;
        QTest::newRow("type missing fails the run")
            << jsonText("[{'taskId':'1','serial':'S'}]") << 0 << true << 1 << none << false;
        QTest::newRow("a good entry, then a bad one")
            << jsonText("[{'taskId':'1','type':'ROUTER','serial':'S','note':'','express':false},{'taskId':2,'"
                        "type':'ROUTER'}]")
            << 1 << true << 1 << std::optional(QStringLiteral("S")) << false;
    }

    void entryIsReadForSendingByItsShape() {
        QFETCH(QString, stored);
        QFETCH(int, posts);
        QFETCH(bool, failed);
        QFETCH(int, left);
        QFETCH(std::optional<QString>, serial);
        QFETCH(bool, express);
        Store store;
        // Writes the raw text under the queue key, bypassing enqueueServiceEntry, so shapes that
        // an append would never write can be tested.
        store.fake.values.insert(kQueueKey, stored);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;

        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));

        QCOMPARE(backend.received.size(), posts);
        if (posts > 0) {
            QCOMPARE(backend.received.at(0).serial, serial);
            QCOMPARE(backend.received.at(0).express, express);
        }
        QCOMPARE(dashboard.failedFlag, failed);
        // A run that fails on an unreadable entry also vibrates, just as one whose post fails.
        QCOMPARE(events.contains(QStringLiteral("vibrate")), failed);
        QCOMPARE(store.stored().size(), left);
    }

    // Entry 9 is appended while the first entry is being posted. It must end up behind every entry
    // still unsent: alone if the run succeeds, after entry 2 if entry 2 fails.
    void entryAppendedDuringARunStaysBehindTheUnsent_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("all sent") << -1 << strings({"100000000009"});
        QTest::newRow("the second fails") << 1 << strings({"100000000002", "100000000009"});
    }

    void entryAppendedDuringARunStaysBehindTheUnsent() {
        QFETCH(int, failAt);
        QFETCH(QStringList, left);
        Store store;
        store.fill(2);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        backend.failAt = failAt;
        std::optional<QCoro::Task<>> appending;
        // Started while the run is inside its first post. The append is kept in an optional and
        // awaited only after the run.
        backend.whileSending = [&](int index) {
            if (index == 0)
                appending.emplace(store.queue.enqueueServiceEntry(kAccount, entry(9)));
        };

        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));
        QVERIFY(appending.has_value());
        await(std::move(*appending));

        QCOMPARE(taskIds(store.stored()), left);
        // queued, taken from the run's markSyncFinished, already counts the appended entry.
        QCOMPARE(dashboard.queued, left.size());
    }

    // Checks an append that starts between the run's last read of the queue and the write removing
    // the sent entries.
    void appendArrivingWhileTheRunRemovesTheSentIsKept() {
        Store store;
        store.fill(2);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        std::optional<QCoro::Task<>> appending;
        // The run's final read of the queue, after both sends: an append
        // starts right then, between that read and the write that follows.
        store.onCall = [&](const QString &method, const QString &key) {
            // Only a read of the queue key after both posts qualifies. The !appending check makes
            // sure only one append is started.
            if (method == QLatin1String("read") && key == kQueueKey && backend.received.size() == 2 &&
                !appending)
                appending.emplace(store.queue.enqueueServiceEntry(kAccount, entry(7)));
        };

        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));
        QVERIFY(appending.has_value());
        await(std::move(*appending));

        // Both sent entries are removed, and entry 7 survives the write that followed the read it
        // interleaved with.
        QCOMPARE(taskIds(store.stored()), strings({"100000000007"}));
    }

    // Five appends start before any is awaited. All five must survive, in the order they started,
    // so each read-then-write of the queue cannot overwrite another.
    void concurrentAppendsLoseNothing() {
        Store store;
        std::vector<QCoro::Task<>> appends;
        for (int n = 1; n <= 5; ++n)
            appends.push_back(store.queue.enqueueServiceEntry(kAccount, entry(n)));
        for (QCoro::Task<> &append : appends)
            await(std::move(append));
        QCOMPARE(taskIds(store.stored()),
                 (strings({"100000000001", "100000000002", "100000000003", "100000000004", "100000000005"})));
    }

    // The second run starts either right after the first in the same turn, or from inside the
    // first run's first post.
    void secondRunDoesNothing_data() {
        QTest::addColumn<bool>("inTheSameTurn");
        QTest::newRow("started in the same turn") << true;
        QTest::newRow("started while the first sends") << false;
    }

    // Both runs share one backend and one dashboard. Exactly two posts, one "started 2" and one
    // "finished 0" show that the second run did nothing at all, not even a start.
    void secondRunDoesNothing() {
        QFETCH(bool, inTheSameTurn);
        Store store;
        store.fill(2);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        std::optional<QCoro::Task<>> second;
        if (!inTheSameTurn) {
            backend.whileSending = [&](int index) {
                if (index == 0)
                    second.emplace(
                        store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));
            };
        }
        // The first run is created but not yet awaited when the second is started in the same
        // turn.
        QCoro::Task<> first = store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause);
        if (inTheSameTurn)
            second.emplace(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));
        await(std::move(first));
        QVERIFY(second.has_value());
        await(std::move(*second));

        QCOMPARE(backend.received.size(), 2);
        QCOMPARE(events.count(QStringLiteral("started 2")), 1);
        QCOMPARE(events.count(QStringLiteral("finished 0")), 1);
        QVERIFY(!store.fake.values.contains(kQueueKey));
    }

    void leavingTheDashboardDuringThePauseEndsTheRun() {
        Store store;
        store.fill(3);
        QStringList events;
        QPointer<Dashboard> dashboard = new Dashboard(&events);
        Backend backend;
        // whenAnswered runs before the first post returns. singleShot(0) delays the delete to the
        // next loop turn, by which point the run is in its pause.
        backend.whenAnswered = [&](int index) {
            // Gone on the next turn of the event loop: inside the pause after the first send.
            if (index == 0)
                QTimer::singleShot(0, [dashboard] { delete dashboard.data(); });
        };

        // The dashboard passed as context is deleted mid-run. The log stops after "current 1 of
        // 3", with no finished, failure or haptic hook, so the run ends without touching the
        // deleted dashboard. The first entry is already removed and the other two stay.
        await(store.queue.flushSyncQueue(dashboard.data(), *dashboard, backend.sender(), kPause));

        QVERIFY(dashboard.isNull());
        QCOMPARE(backend.received.size(), 1);
        QCOMPARE(events, (strings({"haptic start", "started 3", "current 1 of 3"})));
        QCOMPARE(taskIds(store.stored()), (strings({"100000000002", "100000000003"})));
    }

    // A deleteAll through a second SecureStorage on the same front hub wipes the store during the
    // first post. The run must not write the wiped entries back.
    void queueWipedDuringARunStaysEmpty() {
        Store store;
        store.fill(2);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        std::optional<QCoro::Task<>> wiping;
        backend.whileSending = [&](int index) {
            if (index == 0)
                wiping.emplace(SecureStorage(store.front.appSide()).deleteAll());
        };

        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));
        await(std::move(*wiping));

        QVERIFY(!store.fake.values.contains(kQueueKey));
        // The run still finishes, and it reports nothing left.
        QCOMPARE(dashboard.queued, 0);
    }

    // Rows give the stored text, or none for a missing key, whether the load must report it as set
    // aside, and the number of entries read. Invalid JSON, a top-level object and a list with a
    // non-object element are each unreadable and read as empty.
    void storedQueueOfTheWrongShapeIsKeptAside_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<int>("size");
        QTest::newRow("absent is empty") << std::optional<QString>() << false << 0;
        QTest::newRow("empty list") << std::optional(QStringLiteral("[]")) << false << 0;
        QTest::newRow("two entries")
            << std::optional(jsonText("[{'taskId':'1','type':'ROUTER'},{'taskId':'2','type':'ROUTER'}]"))
            << false << 2;
        QTest::newRow("not JSON") << std::optional(QStringLiteral("[{")) << true << 0;
        QTest::newRow("an object") << std::optional(QStringLiteral("{}")) << true << 0;
        QTest::newRow("an element that is no object") << std::optional(jsonText("[{},'x']")) << true << 0;
    }

    void storedQueueOfTheWrongShapeIsKeptAside() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, unreadable);
        QFETCH(int, size);
        Store store;
        if (stored)
            store.fake.values.insert(kQueueKey, *stored);

        const SyncQueueLoad first = await(store.queue.loadSyncQueue(kAccount));
        QCOMPARE(first.entries.size(), size);
        QCOMPARE(first.unreadableKeptAside, unreadable);
        // Said once; the text itself stays kept.
        QVERIFY(!await(store.queue.loadSyncQueue(kAccount)).unreadableKeptAside);
        // The aside key decodes to exactly the one unreadable text, or to nothing when the stored
        // text was readable or missing.
        QCOMPARE(decodeSyncQueueAside(store.fake.values.contains(kAsideKey)
                                          ? std::optional(store.fake.values.value(kAsideKey))
                                          : std::nullopt)
                     .texts,
                 unreadable ? QStringList{*stored} : QStringList());

        // A fresh queue takes new entries, and a run sends them.
        await(store.queue.enqueueServiceEntry(kAccount, entry(5)));
        // The new entry starts a fresh queue after an unreadable text, or follows the entries that
        // could be read.
        QCOMPARE(store.ownTaskIds(kAccount).size(), size + 1);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));
        QCOMPARE(backend.received.last().taskId, QStringLiteral("100000000005"));
        // The set-aside text was already reported by the first load, so the run does not report it
        // again.
        QVERIFY(!events.contains(QStringLiteral("kept aside")));
    }

    void unreadableQueuesFoundByAnAppendOrARunAreAllKept() {
        Store store;
        store.fake.values.insert(kQueueKey, QStringLiteral("[{"));
        // The form's append finds the first one: its entry starts the fresh queue.
        await(store.queue.enqueueServiceEntry(kAccount, entry(1)));
        QCOMPARE(taskIds(store.stored()), strings({"100000000001"}));

        // Replaces the queue written by the append with a second unreadable text.
        store.fake.values.insert(kQueueKey, QStringLiteral("kaputt"));
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));
        // The run's own load finds the second one: it says so, and has nothing to send.
        QCOMPARE(events, strings({"kept aside"}));
        QVERIFY(backend.received.isEmpty());
        // Texts set aside build up in the order they were found. The second does not overwrite the
        // first.
        QCOMPARE(decodeSyncQueueAside(store.fake.values.value(kAsideKey)).texts, strings({"[{", "kaputt"}));
        // The unreadable text has been moved aside, and nothing is left under the queue key.
        QVERIFY(!store.fake.values.contains(kQueueKey));
    }

    // The stored text follows a fixed key order: taskId, type, serial, note, express, timestamp,
    // accountId. Unset serial and note are written as empty texts. The timestamp is local time
    // with milliseconds and no zone. accountId comes from the account passed to
    // enqueueServiceEntry.
    void storedEntryKeepsItsKeyOrder() {
        Store store;
        QueuedServiceEntry e;
        e.taskId = QStringLiteral("123-4567890/12");
        e.type = QStringLiteral("SERVICE_INSTALL");
        e.express = true;
        const QDateTime attempt(QDate(2025, 3, 4), QTime(9, 5, 7, 123), Qt::LocalTime);
        await(store.queue.enqueueServiceEntry(kAccount, syncQueueEntry(e, attempt)));
        QCOMPARE(
            store.fake.values.value(kQueueKey),
            jsonText(
                "[{'taskId':'123-4567890/12','type':'SERVICE_INSTALL','serial':'','note':'','express':true,"
                "'timestamp':'2025-03-04T09:05:07.123','accountId':'konto-1'}]"));
        // The empty serial reads back as a present empty text, not as nullopt.
        QCOMPARE(queuedServiceEntryFromJson(store.stored().at(0)).serial, std::optional(QString()));
    }

    // Through the store and every append, which reads the queue and writes it
    // again: a text that begins with U+FEFF keeps it.
    void entryTextsStayAsWritten() {
        // The BOM is at the start of taskId, alone as serial, and doubled before the note.
        Store store;
        const QString bom(QChar(0xFEFF));
        QueuedServiceEntry e;
        e.taskId = QString(bom + u"123-4567890/12");
        e.type = QStringLiteral("SERVICE_INSTALL");
        e.serial = bom;
        e.note = QString(bom + bom + u"abc");
        const QDateTime attempt(QDate(2025, 3, 4), QTime(9, 5), Qt::LocalTime);
        await(store.queue.enqueueServiceEntry(kAccount, syncQueueEntry(e, attempt)));
        // Two more appends, each reading and rewriting the whole queue text, so the first entry
        // passes through several rewrites.
        store.fill(2);
        const QList<QCborMap> entries = await(store.queue.loadSyncQueue(kAccount)).entries;
        QCOMPARE(entries.size(), 3);
        // Compares the whole struct, so each leading U+FEFF in each field must have survived.
        QCOMPARE(queuedServiceEntryFromJson(entries.at(0)), e);
    }

    void eachSentEntryLeavesTheStoreAtOnce() {
        Store store;
        store.fill(3);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        // What a crash would leave behind during the second POST: only the
        // entry in flight and the one after it.
        QStringList storedDuringSecondPost;
        backend.whileSending = [&](int index) {
            if (index == 1)
                storedDuringSecondPost = taskIds(store.stored());
        };

        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));

        QCOMPARE(storedDuringSecondPost, strings({"100000000002", "100000000003"}));
        QVERIFY(!store.fake.values.contains(kQueueKey));
    }

    // A refusal is logged after the progress line of that entry, and the run goes on. Each row
    // ends with "finished 0" and the success hooks, so the refused entry is dropped, not kept.
    void refusedEntryLeavesAndTheRunGoesOn_data() {
        QTest::addColumn<int>("refuseAt");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("the head is refused")
            << 0
            << strings({"haptic start", "started 3", "current 1 of 3", "refused 100000000001: type fehlt",
                        "current 2 of 3", "current 3 of 3", "finished 0", "haptic success",
                        "fetchProvision"});
        QTest::newRow("the last is refused")
            << 2
            << strings({"haptic start", "started 3", "current 1 of 3", "current 2 of 3", "current 3 of 3",
                        "refused 100000000003: type fehlt", "finished 0", "haptic success",
                        "fetchProvision"});
    }

    void refusedEntryLeavesAndTheRunGoesOn() {
        QFETCH(int, refuseAt);
        QFETCH(QStringList, log);
        Store store;
        store.fill(3);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        backend.refuseAt = refuseAt;

        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));

        QCOMPARE(events, log);
        // All three entries are posted, including the ones after a refused head.
        QCOMPARE(backend.received.size(), 3);
        QVERIFY(!store.fake.values.contains(kQueueKey));
        // A refusal does not mark the run failed.
        QVERIFY(!dashboard.failedFlag);
    }

    void onlyTheSignedInAccountsEntriesAreShownAndSent() {
        Store store;
        // An older version's queue, without accounts: the first account to
        // reach the queue takes it over.
        store.fake.values.insert(kQueueKey,
                                 jsonText("[{'taskId':'1','type':'ROUTER'},{'taskId':'2','type':'ROUTER'}]"));
        // The load for the first account takes over the entries that have no account. A later load
        // for the other account sees none of them.
        QCOMPARE(store.ownTaskIds(kAccount), strings({"1", "2"}));
        QVERIFY(store.ownTaskIds(kOtherAccount).isEmpty());
        await(store.queue.enqueueServiceEntry(kOtherAccount, entry(3)));
        await(store.queue.enqueueServiceEntry(kAccount, entry(4)));

        QStringList events;
        Dashboard other(&events);
        other.account = kOtherAccount;
        Backend backend;
        // A run for the other account posts only its own entry 3. queued counts only that
        // account's entries, so it is 0, while entries 1, 2 and 4 stay stored.
        await(store.queue.flushSyncQueue(&other, other, backend.sender(), kPause));
        QCOMPARE(backend.received.size(), 1);
        QCOMPARE(backend.received.at(0).taskId, QStringLiteral("100000000003"));
        QCOMPARE(other.queued, 0);
        QCOMPARE(taskIds(store.stored()), strings({"1", "2", "100000000004"}));

        Dashboard nobody(&events);
        nobody.account.clear();
        // With no signed-in account the run posts nothing, even though entries are stored.
        await(store.queue.flushSyncQueue(&nobody, nobody, backend.sender(), kPause));
        QCOMPARE(backend.received.size(), 1);
    }

    // The second post fails, and the account is cleared when it is answered, before the failure
    // reaches the run.
    void signOutDuringARunKeepsTheRestForThatAccount() {
        Store store;
        store.fill(3);
        QStringList events;
        Dashboard dashboard(&events);
        Backend backend;
        backend.failAt = 1;
        // The second POST is answered with a 401: the interceptor signs out
        // before the failure reaches the run.
        backend.whenAnswered = [&](int index) {
            if (index == 1)
                dashboard.account.clear();
        };

        await(store.queue.flushSyncQueue(&dashboard, dashboard, backend.sender(), kPause));
        QCOMPARE(backend.received.size(), 2);
        // The dashboard belongs to the session that ended: no failure, no reload.
        QCOMPARE(events,
                 strings({"haptic start", "started 3", "current 1 of 3", "current 2 of 3", "finished 2"}));
        // The failed entry 2 and the unsent entry 3 stay stored for the account that was signed
        // out.
        QCOMPARE(store.ownTaskIds(kAccount), strings({"100000000002", "100000000003"}));

        // Another account signs in: nothing of it is shown or sent.
        QStringList otherEvents;
        Dashboard other(&otherEvents);
        other.account = kOtherAccount;
        Backend otherBackend;
        // A run for another account calls no hook at all, not even the haptic start.
        await(store.queue.flushSyncQueue(&other, other, otherBackend.sender(), kPause));
        QVERIFY(otherBackend.received.isEmpty());
        QVERIFY(otherEvents.isEmpty());
        QVERIFY(store.ownTaskIds(kOtherAccount).isEmpty());

        // The same account again: the next run sends the rest.
        QStringList againEvents;
        Dashboard again(&againEvents);
        Backend againBackend;
        // The same account's next run sends the two kept entries in order and empties the queue.
        await(store.queue.flushSyncQueue(&again, again, againBackend.sender(), kPause));
        QCOMPARE(againBackend.received.size(), 2);
        QCOMPARE(againBackend.received.at(0).taskId, QStringLiteral("100000000002"));
        QVERIFY(!store.fake.values.contains(kQueueKey));
    }

    // deleteAll with syncQueueStoreKeys() as argument removes the token but keeps the queue and
    // aside keys. Exactly two values remain afterwards.
    void signOutKeepsTheQueueKeys() {
        Store store;
        store.fill(1);
        store.fake.values.insert(kAsideKey, QStringLiteral("{}"));
        store.fake.values.insert(QStringLiteral("access_token"), QStringLiteral("t"));
        await(SecureStorage(store.front.appSide()).deleteAll(syncQueueStoreKeys()));
        QCOMPARE(store.fake.values.size(), 2);
        QCOMPARE(store.ownTaskIds(kAccount), strings({"100000000001"}));
        QVERIFY(store.fake.values.contains(kAsideKey));
    }

    void clearDeletesTheKey() {
        Store store;
        store.fill(1);
        await(store.queue.clearSyncQueue());
        QVERIFY(!store.fake.values.contains(kQueueKey));
        // The fake logs each call as method and key. The last call made by clearSyncQueue is a
        // delete of the queue key.
        QCOMPARE(store.fake.calls.last(), QStringLiteral("delete sync_queue"));
        QVERIFY(await(store.queue.loadSyncQueue(kAccount)).entries.isEmpty());
    }
};

// Runs the tests with an event loop but no GUI, which the coroutines, timers and hub replies need.
QTEST_GUILESS_MAIN(TestSyncQueue)
#include "tst_sync_queue.moc"
