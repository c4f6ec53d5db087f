// The toolkit's pull-to-refresh: code, mouse drag and wheel start the action
// once, the indicator turns until its task ends, and a short pull does nothing.

#include "tests/support/await.h"
#include "toolkit/core/async.h"
#include "toolkit/widgets/pull_to_refresh.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

using namespace quorvel;
using toolkit::PullToRefreshArea;

namespace {

// A 300×400 area over 40 label rows, so the content is taller than the viewport and can scroll.
// The refresh action counts its runs, spins on 5 ms delays while `holding` is true, then throws
// when `failing` is set, so each test controls when and how a refresh ends.
struct Fixture {
    Fixture() {
        area.resize(300, 400);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        for (int i = 0; i < 40; ++i)
            layout->addWidget(new QLabel(QStringLiteral("row %1").arg(i)));
        area.setWidget(content);
        area.setOnRefresh([this]() -> QCoro::Task<> {
            ++runs;
            while (holding)
                co_await toolkit::delay(std::chrono::milliseconds(5));
            if (failing)
                throw std::runtime_error("refresh failed");
        });
        area.show();
    }
    QWidget *indicator() const { return area.findChild<QWidget *>(QStringLiteral("pullToRefreshIndicator")); }
    // One synthetic wheel event at the viewport centre; a positive vertical angle turns upward,
    // and 120 is one notch.
    void wheel(int angle) {
        const QPoint at = area.viewport()->rect().center();
        QWheelEvent event(at, area.viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area.viewport(), &event);
    }
    // Press at (150, 40), four moves of a quarter of `dy` each, then release at the full offset:
    // for dy = 120 the moves reach 30, 60, 90 and 120. The moves carry LeftButton as held, so they
    // read as a drag.
    void drag(int dy) {
        QWidget *viewport = area.viewport();
        const QPoint from(150, 40);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move(QEvent::MouseMove, from + QPoint(0, dy * step / 4),
                             viewport->mapToGlobal(from + QPoint(0, dy * step / 4)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, dy));
    }

    PullToRefreshArea area;
    int runs = 0;
    bool holding = false;
    bool failing = false;
};

} // namespace

class TestPullToRefresh : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refreshRunsOnceAndShowsTheIndicator();
    void failureEndsTheRefresh();
    void gestures_data();
    void gestures();
    void noPullWhenScrolledDown();
};

void TestPullToRefresh::refreshRunsOnceAndShowsTheIndicator() {
    Fixture f;
    QSignalSpy started(&f.area, &PullToRefreshArea::refreshStarted);
    QSignalSpy finished(&f.area, &PullToRefreshArea::refreshFinished);
    f.holding = true;
    // The task is kept unawaited, so the area must already report refreshing and show the
    // indicator before the action can finish.
    QCoro::Task<> first = f.area.refresh();
    QVERIFY(f.area.isRefreshing());
    QVERIFY(f.indicator()->isVisible());
    // A second call waits for the running one and does not start the action again.
    QCoro::Task<> second = f.area.refresh();
    f.holding = false;
    // The second task is awaited first: it ends once the running refresh does, so the area is idle
    // before the first task is awaited.
    test::await(std::move(second));
    QVERIFY(!f.area.isRefreshing());
    test::await(std::move(first));
    QCOMPARE(f.runs, 1);
    QCOMPARE(started.size(), 1);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!f.indicator()->isVisible());
}

void TestPullToRefresh::failureEndsTheRefresh() {
    Fixture f;
    f.failing = true;
    // The action's exception comes out of refresh() yet still ends the refreshing state and hides
    // the indicator; a later refresh runs the action again, bringing runs to 2.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, test::await(f.area.refresh()));
    QVERIFY(!f.area.isRefreshing());
    QVERIFY(!f.indicator()->isVisible());
    f.failing = false;
    test::await(f.area.refresh());
    QCOMPARE(f.runs, 2);
}

void TestPullToRefresh::gestures_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("refreshes");
    // Drag amounts are pixels of vertical movement; wheel amounts are counts of upward notches.
    QTest::newRow("drag past the threshold") << u"drag"_qs << 120 << true;
    QTest::newRow("short drag") << u"drag"_qs << 40 << false;
    QTest::newRow("drag upwards") << u"drag"_qs << -120 << false;
    QTest::newRow("three wheel notches up") << u"wheel"_qs << 3 << true;
    QTest::newRow("one wheel notch up") << u"wheel"_qs << 1 << false;
}

void TestPullToRefresh::gestures() {
    QFETCH(QString, gesture);
    QFETCH(int, amount);
    QFETCH(bool, refreshes);
    Fixture f;
    QSignalSpy finished(&f.area, &PullToRefreshArea::refreshFinished);
    if (gesture == u"drag") {
        f.drag(amount);
    } else {
        for (int i = 0; i < amount; ++i)
            f.wheel(120);
        QVERIFY(f.area.pullDistance() > 0); // the indicator follows the pull
        QVERIFY(f.indicator()->isVisible());
    }
    if (refreshes) {
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(f.runs, 1);
    } else {
        // A pull that stays short starts nothing; QTRY waits until the pull distance falls back to
        // zero.
        QTRY_COMPARE(f.area.pullDistance(), 0.0); // the wheel pull ends after a pause
        QCOMPARE(f.runs, 0);
        QVERIFY(!f.area.isRefreshing());
    }
    QVERIFY(!f.indicator()->isVisible());
}

void TestPullToRefresh::noPullWhenScrolledDown() {
    Fixture f;
    // Waits until the layout has given the scroll bar a range before moving to its bottom.
    QTRY_VERIFY(f.area.verticalScrollBar()->maximum() > 0);
    f.area.verticalScrollBar()->setValue(f.area.verticalScrollBar()->maximum());
    for (int i = 0; i < 3; ++i)
        f.wheel(120); // scrolls the content up instead
    // Away from the top an upward wheel scrolls the content rather than pulling, so the distance
    // stays zero and the bar leaves its maximum.
    QCOMPARE(f.area.pullDistance(), 0.0);
    QVERIFY(f.area.verticalScrollBar()->value() < f.area.verticalScrollBar()->maximum());
    // Gives any pending pull time to end, so a refresh started late would show up in runs.
    QTest::qWait(300);
    QCOMPARE(f.runs, 0);
}

QTEST_MAIN(TestPullToRefresh)
#include "tst_pull_to_refresh.moc"
