#include "tests/support/await.h"

#include <QTest>

#include <qcoro/qcorosignal.h>

#include <stdexcept>

using quorvel::test::await;

namespace {

// Opens when the test says so, not after some time.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

QCoro::Task<int> valueAfter(Gate *gate, int value) {
    co_await qCoro(gate, &Gate::opened);
    co_return value;
}

QCoro::Task<> failureAfter(Gate *gate) {
    co_await qCoro(gate, &Gate::opened);
    throw std::logic_error("refused");
}

} // namespace

class TestAwait : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resultsAndErrors() {
        Gate gate;
        QTimer::singleShot(0, &gate, &Gate::opened);
        QCOMPARE(await(valueAfter(&gate, 7)), 7);
        QTimer::singleShot(0, &gate, &Gate::opened);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, await(failureAfter(&gate)));
    }

    // A task that finishes after its wait timed out must touch nothing of
    // that wait (its loop and its result are gone) and must not end a later
    // wait. The test runs with ASan's detection of use after return.
    void taskFinishingAfterTimeout() {
        Gate late;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(valueAfter(&late, 1), 1));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(failureAfter(&late), 1));

        Gate next;
        QTimer::singleShot(0, &late, &Gate::opened); // finishes both timed-out tasks first
        QTimer::singleShot(0, &next, &Gate::opened);
        QCOMPARE(await(valueAfter(&next, 2)), 2);
    }
};

QTEST_GUILESS_MAIN(TestAwait)
#include "tst_await.moc"
