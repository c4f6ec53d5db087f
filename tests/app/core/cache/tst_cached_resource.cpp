// The cache-then-fetch state on its own, over a copy and a backend whose
// answers the test releases one by one: what is shown and stored in which
// order, unreadable copies, failures, numbered loads and a close while a
// load runs.

#include "app/core/cache/cached_resource.h"
#include "app/core/model/errors.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"

#include <QLoggingCategory>
#include <QTest>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <deque>
#include <memory>

using namespace quorvel;
using app::CachedResource;
using app::CacheOrigin;
using app::CacheOutcome;
using test::await;

// Category handed to the resource by make(); tests filter captured messages by this category's
// name, so the string passed to log.messages() must match it.
Q_LOGGING_CATEGORY(lcCacheTest, "quorvel.test.cache")

namespace {

// One answer that the test gives when it likes: a value, none, or a failure.
class Answer : public QObject {
    Q_OBJECT
public:
    // Sets the flag before emitting, so a wait() that starts after the answer was given returns at
    // once instead of waiting for a signal that has already passed.
    void give(std::optional<int> value) {
        m_value = value;
        m_given = true;
        Q_EMIT given();
    }
    // Only the error is set here, so m_value keeps whatever it held; wait() checks the error first
    // and throws it as a PlainError.
    void fail(const QString &text) {
        m_error = text;
        m_given = true;
        Q_EMIT given();
    }

    // Suspends on given() only while no answer exists. An error wins over any value: e.g. give(3)
    // then fail("x") makes wait() throw "x".
    QCoro::Task<std::optional<int>> wait() {
        if (!m_given)
            co_await qCoro(this, &Answer::given);
        if (m_error)
            throw app::PlainError(*m_error);
        co_return m_value;
    }

Q_SIGNALS:
    void given();

private:
    bool m_given = false;
    std::optional<int> m_value;
    std::optional<QString> m_error;
};

// A copy and a backend that record what happens to them.
struct Rig {
    // readCopy parses this with toInt(), and a successful write replaces it with QString::number
    // of the written value.
    std::optional<QString> stored; // the copy's text, none when absent
    // Makes readCopy throw a FormatError whatever stored holds.
    bool copyBroken = false;
    // Checked only after any held write is released, so a held write fails at release time rather
    // than when it starts.
    bool writeFails = false;
    // When set, each write waits for it; a failure given to it fails the write.
    std::shared_ptr<Answer> heldWrite;
    // Counted before the write's first suspension, so a test can see that a write has begun while
    // it is still held.
    int writesStarted = 0;
    // Fetches take answers from the front, so the first next() call serves the first fetch, the
    // second the second, and so on.
    std::deque<std::shared_ptr<Answer>> answers; // one per fetch, oldest first
    int fetches = 0;
    QStringList events; // "copy 3", "backend 5", "write 5"

    // Appends a fresh, ungiven answer; the returned pointer lets the test release it later.
    std::shared_ptr<Answer> next() {
        answers.push_back(std::make_shared<Answer>());
        return answers.back();
    }

    app::CachedSource<int> source() {
        app::CachedSource<int> s;
        s.readCopy = [this]() -> QCoro::Task<std::optional<int>> {
            // The zero-length sleep means the read always ends on a later event-loop turn, never
            // inside the call, so a refresh started right after a restore can finish first.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (copyBroken)
                throw app::FormatError(QStringLiteral("Unexpected character"), 0);
            if (!stored)
                co_return std::nullopt;
            co_return stored->toInt();
        };
        s.fetch = [this]() {
            ++fetches;
            // With nothing queued, a fresh answer is made and consumed at once, so that fetch
            // waits on an answer the test holds no pointer to.
            if (answers.empty())
                next();
            std::shared_ptr<Answer> answer = answers.front();
            answers.pop_front();
            // waitFor takes the shared pointer by value, which keeps the Answer alive after it has
            // been popped from the queue.
            return waitFor(answer);
        };
        s.writeCopy = [this](int value) -> QCoro::Task<> {
            ++writesStarted;
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (heldWrite) {
                // The held answer's value is ignored; only its release matters, and a failure
                // given to it throws out of the co_await below and ends the write.
                QCoro::Task<std::optional<int>> holding = waitFor(heldWrite);
                co_await std::move(holding);
            }
            if (writeFails)
                throw app::PlainError(QStringLiteral("store locked"));
            stored = QString::number(value);
            // The event is added only after a successful write, so a failed write leaves neither
            // an event nor a changed stored.
            events.append(u"write "_qs + QString::number(value));
        };
        return s;
    }

    // Keeps the answer alive for the wait.
    static QCoro::Task<std::optional<int>> waitFor(std::shared_ptr<Answer> answer) {
        // The parameter lives in the coroutine frame, so the Answer survives until this wait ends.
        QCoro::Task<std::optional<int>> waiting = answer->wait();
        std::optional<int> value = co_await std::move(waiting);
        co_return value;
    }

    // Builds a resource over this rig's source: unreadable copies are logged at warning level and
    // failed loads at debug level, each with its own prefix, and every shown value becomes a "copy
    // N" or "backend N" event depending on its origin.
    std::unique_ptr<CachedResource<int>> make(CachedResource<int>::Rules rules = {}) {
        app::CacheLog log;
        log.category = &lcCacheTest;
        log.unreadableCopy = {u"Kopie kaputt: "_qs, QtWarningMsg};
        log.failedFetch = {u"Laden fehlgeschlagen: "_qs, QtDebugMsg};
        return std::make_unique<CachedResource<int>>(
            source(),
            [this](const int &value, CacheOrigin origin) {
                events.append((origin == CacheOrigin::Copy ? u"copy "_qs : u"backend "_qs) +
                              QString::number(value));
            },
            log, rules);
    }
};

// Starts a task now and lets the test read its outcome later.
struct Running {
    // Remains empty until the wrapped task finishes, which gives QTRY_VERIFY something to poll.
    std::optional<CacheOutcome> outcome;
    QCoro::Task<> task;
};
std::unique_ptr<Running> start(QCoro::Task<CacheOutcome> step) {
    auto running = std::make_unique<Running>();
    // The coroutine writes through a raw pointer; this is sound because the task is stored inside
    // that same Running and is destroyed with it.
    running->task = [](QCoro::Task<CacheOutcome> t, Running *r) -> QCoro::Task<> {
        const CacheOutcome o = co_await std::move(t);
        r->outcome = o;
    }(std::move(step), running.get());
    return running;
}

} // namespace

class TestCachedResource : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The event order shows that, under the default rules, the backend value is shown before it is
    // written.
    void copyThenBackendThenStore() {
        Rig rig;
        rig.stored = u"3"_qs;
        auto resource = rig.make();
        QCOMPARE(await(resource->restore()), CacheOutcome::Shown);
        rig.next()->give(5);
        QCOMPARE(await(resource->refresh()), CacheOutcome::Shown);
        QCOMPARE(rig.events, (QStringList{u"copy 3"_qs, u"backend 5"_qs, u"write 5"_qs}));
        QVERIFY(resource->hasBackendValue());
    }

    // An empty backend answer behaves like a missing copy: the outcome is Nothing, nothing is
    // shown, and nothing is written.
    void noCopyAndEmptyAnswerChangeNothing() {
        Rig rig;
        auto resource = rig.make();
        QCOMPARE(await(resource->restore()), CacheOutcome::Nothing);
        rig.next()->give(std::nullopt);
        QCOMPARE(await(resource->refresh()), CacheOutcome::Nothing);
        QVERIFY(rig.events.isEmpty());
        QVERIFY(!rig.stored);
    }

    void unreadableCopyIsLoggedAndCountsAsNone() {
        Rig rig;
        rig.copyBroken = true;
        test::LogCapture log;
        auto resource = rig.make();
        // The unreadable copy shows nothing and yields Unreadable rather than Nothing.
        QCOMPARE(await(resource->restore()), CacheOutcome::Unreadable);
        QVERIFY(rig.events.isEmpty());
        const QStringList lines = log.messages(u"quorvel.test.cache"_qs);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(u"Kopie kaputt: "_qs), qPrintable(lines.first()));
        // Checks the level of the last captured line overall, which the line count above shows is
        // the single cache message.
        QCOMPARE(log.lines().last().type, QtWarningMsg);

        // load(): the backend is asked all the same, unless only a missing copy asks it.
        rig.next()->give(7);
        // copyBroken is still set here, yet the backend value is shown and stored.
        QCOMPARE(await(resource->load()), CacheOutcome::Shown);
        QCOMPARE(rig.events, (QStringList{u"backend 7"_qs, u"write 7"_qs}));
        rig.copyBroken = true;
        QCOMPARE(await(resource->load(true)), CacheOutcome::Unreadable);
        // The fetch count does not rise, so load(true) never reached the backend for an unreadable
        // copy.
        QCOMPARE(rig.fetches, 1);
    }

    void loadWithoutCopyOnlyAsksWhenNoneIsStored() {
        Rig rig;
        rig.stored = u"4"_qs;
        auto resource = rig.make();
        // With a readable copy present, load(true) shows it and never fetches.
        QCOMPARE(await(resource->load(true)), CacheOutcome::Shown);
        QCOMPARE(rig.fetches, 0);
        rig.stored.reset();
        rig.next()->give(8);
        QCOMPARE(await(resource->load(true)), CacheOutcome::Shown);
        QCOMPARE(rig.events, (QStringList{u"copy 4"_qs, u"backend 8"_qs, u"write 8"_qs}));
    }

    // A failed fetch or a failed write: one log line each, the copy kept.
    void failuresAreLoggedAndKeepTheCopy_data() {
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<bool>("storeBeforeShow");
        QTest::addColumn<QStringList>("events");
        // Rows: a failed fetch; a failed write after the value was shown; and a failed write with
        // the first Rules member set, where nothing from the backend is shown because the write
        // fails first.
        QTest::newRow("fetch fails") << false << false << QStringList{u"copy 3"_qs};
        QTest::newRow("write fails, shown first")
            << true << false << QStringList{u"copy 3"_qs, u"backend 9"_qs};
        QTest::newRow("write fails, stored first") << true << true << QStringList{u"copy 3"_qs};
    }
    void failuresAreLoggedAndKeepTheCopy() {
        QFETCH(bool, writeFails);
        QFETCH(bool, storeBeforeShow);
        QFETCH(QStringList, events);
        Rig rig;
        rig.stored = u"3"_qs;
        rig.writeFails = writeFails;
        test::LogCapture log;
        // The braces set the first member of Rules from the row and leave the rest default.
        auto resource = rig.make({storeBeforeShow});
        await(resource->restore());
        // In the write rows the fetch has to succeed, so that the write is the step that fails.
        if (writeFails)
            rig.next()->give(9);
        else
            rig.next()->fail(u"offline"_qs);
        QCOMPARE(await(resource->refresh()), CacheOutcome::Failed);
        QCOMPARE(rig.events, events);
        QCOMPARE(rig.stored, std::optional<QString>(u"3"_qs));
        const QStringList lines = log.messages(u"quorvel.test.cache"_qs);
        QCOMPARE(lines.size(), 1);
        // Both fetch and write failures are logged with the failed-fetch prefix, followed by
        // "Exception: " and the error text.
        QCOMPARE(lines.first(),
                 u"Laden fehlgeschlagen: Exception: "_qs + (writeFails ? u"store locked"_qs : u"offline"_qs));
    }

    // Only the newest refresh applies, whichever answer arrives first.
    void onlyTheNewestLoadApplies_data() {
        QTest::addColumn<bool>("olderAnswersFirst");
        QTest::newRow("older answers first") << true;
        QTest::newRow("older answers last") << false;
    }
    void onlyTheNewestLoadApplies() {
        QFETCH(bool, olderAnswersFirst);
        Rig rig;
        auto resource = rig.make();
        std::shared_ptr<Answer> first = rig.next();
        std::shared_ptr<Answer> second = rig.next();
        // Answers are matched in fetch order, so the older refresh gets first and the newer one
        // gets second.
        std::unique_ptr<Running> older = start(resource->refresh());
        std::unique_ptr<Running> newer = start(resource->refresh());
        if (olderAnswersFirst) {
            first->give(1);
            // Waiting here lets the older load finish completely before the newer answer arrives,
            // so an early result is shown to be dropped rather than overwritten.
            QTRY_VERIFY(older->outcome);
            second->give(2);
        } else {
            second->give(2);
            QTRY_VERIFY(newer->outcome);
            first->give(1);
        }
        QTRY_VERIFY(older->outcome && newer->outcome);
        QCOMPARE(*older->outcome, CacheOutcome::Superseded);
        QCOMPARE(*newer->outcome, CacheOutcome::Shown);
        // Value 1 is never shown or written in either order.
        QCOMPARE(rig.events, (QStringList{u"backend 2"_qs, u"write 2"_qs}));
    }

    // A failure of a load that a newer one replaced says nothing to the owner.
    void supersededFailureIsOnlyLogged() {
        Rig rig;
        test::LogCapture log;
        auto resource = rig.make();
        std::shared_ptr<Answer> first = rig.next();
        std::shared_ptr<Answer> second = rig.next();
        std::unique_ptr<Running> older = start(resource->refresh());
        std::unique_ptr<Running> newer = start(resource->refresh());
        first->fail(u"timeout"_qs);
        // A failed superseded load yields Superseded rather than Failed, yet it is still logged
        // once.
        QTRY_VERIFY(older->outcome);
        QCOMPARE(*older->outcome, CacheOutcome::Superseded);
        QCOMPARE(log.messages(u"quorvel.test.cache"_qs).size(), 1);
        second->give(4);
        QTRY_VERIFY(newer->outcome);
        QCOMPARE(*newer->outcome, CacheOutcome::Shown);
    }

    // A copy read that ends after the backend's answer is not shown over it;
    // one read later shows (it holds that answer by then).
    void lateCopyNeverHidesTheBackend() {
        Rig rig;
        rig.stored = u"1"_qs;
        auto resource = rig.make();
        std::unique_ptr<Running> restoring = start(resource->restore());
        // The answer is given before the refresh starts, so the fetch gets it without waiting,
        // while the copy read is still in its zero-length sleep.
        rig.next()->give(6);
        std::unique_ptr<Running> refreshing = start(resource->refresh());
        QTRY_VERIFY(restoring->outcome && refreshing->outcome);
        QCOMPARE(*refreshing->outcome, CacheOutcome::Shown);
        QCOMPARE(*restoring->outcome, CacheOutcome::Superseded);
        QCOMPARE(rig.events, (QStringList{u"backend 6"_qs, u"write 6"_qs}));
        // The earlier write replaced the copy with 6, so a later restore shows 6 rather than 1.
        QCOMPARE(await(resource->restore()), CacheOutcome::Shown);
        QCOMPARE(rig.events.last(), u"copy 6"_qs);
    }

    // Closed, or destroyed, while the backend is asked: nothing is shown or
    // stored; a failure still reaches the log.
    void closedDuringALoadAppliesNothing_data() {
        QTest::addColumn<bool>("destroy");
        QTest::addColumn<bool>("fails");
        QTest::newRow("closed, answer") << false << false;
        QTest::newRow("closed, failure") << false << true;
        QTest::newRow("destroyed, answer") << true << false;
        QTest::newRow("destroyed, failure") << true << true;
    }
    void closedDuringALoadAppliesNothing() {
        QFETCH(bool, destroy);
        QFETCH(bool, fails);
        Rig rig;
        test::LogCapture log;
        auto resource = rig.make();
        std::shared_ptr<Answer> answer = rig.next();
        std::unique_ptr<Running> refreshing = start(resource->refresh());
        // The close or destroy happens before any answer exists, so the fetch is still waiting
        // when it takes effect.
        if (destroy)
            resource.reset();
        else
            resource->close();
        if (fails)
            answer->fail(u"offline"_qs);
        else
            answer->give(5);
        QTRY_VERIFY(refreshing->outcome);
        QCOMPARE(*refreshing->outcome, CacheOutcome::Closed);
        QVERIFY(rig.events.isEmpty());
        QVERIFY(!rig.stored);
        // A failure is logged even after close; a plain answer produces no line at all.
        QCOMPARE(log.messages(u"quorvel.test.cache"_qs).size(), fails ? 1 : 0);
        if (!destroy) {
            rig.stored = u"2"_qs;
            // After close, restore returns Closed and shows nothing even though a copy exists.
            QCOMPARE(await(resource->restore()), CacheOutcome::Closed);
            QVERIFY(rig.events.isEmpty());
        }
    }

    // Closed, or destroyed, while the backend's value is being written: the
    // write ends as it would, but the load ends as closed and shows nothing
    // more, so that the owner does not go on (a message, a refresh).
    void closedWhileTheCopyIsWritten_data() {
        QTest::addColumn<bool>("destroy");
        QTest::addColumn<bool>("storeBeforeShow");
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<QStringList>("events");
        const QStringList shownFirst{u"backend 5"_qs, u"write 5"_qs};
        const QStringList storedFirst{u"write 5"_qs};
        QTest::newRow("closed, shown first") << false << false << false << shownFirst;
        QTest::newRow("closed, stored first") << false << true << false << storedFirst;
        QTest::newRow("destroyed, shown first") << true << false << false << shownFirst;
        QTest::newRow("destroyed, stored first") << true << true << false << storedFirst;
        // A failing write with show first: the value was shown before the close, the write fails,
        // and the failure is logged once.
        QTest::newRow("closed, write fails") << false << false << true << QStringList{u"backend 5"_qs};
    }
    void closedWhileTheCopyIsWritten() {
        QFETCH(bool, destroy);
        QFETCH(bool, storeBeforeShow);
        QFETCH(bool, writeFails);
        QFETCH(QStringList, events);
        Rig rig;
        test::LogCapture log;
        // A held write lets the test close the resource while the write is waiting.
        rig.heldWrite = std::make_shared<Answer>();
        auto resource = rig.make({storeBeforeShow});
        rig.next()->give(5);
        std::unique_ptr<Running> refreshing = start(resource->refresh());
        // A write that has started proves the fetch is done and, when show comes first, that the
        // value is already shown.
        QTRY_COMPARE(rig.writesStarted, 1);
        QVERIFY(!refreshing->outcome);
        if (destroy)
            resource.reset();
        else
            resource->close();
        if (writeFails)
            rig.heldWrite->fail(u"store locked"_qs);
        else
            rig.heldWrite->give(0);
        QTRY_VERIFY(refreshing->outcome);
        QCOMPARE(*refreshing->outcome, CacheOutcome::Closed);
        QCOMPARE(rig.events, events);
        // The write still completes after close unless it fails, in which case stored remains
        // empty.
        QCOMPARE(rig.stored, writeFails ? std::nullopt : std::optional<QString>(u"5"_qs));
        QCOMPARE(log.messages(u"quorvel.test.cache"_qs).size(), writeFails ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestCachedResource)
#include "tst_cached_resource.moc"
