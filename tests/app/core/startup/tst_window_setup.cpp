/*
 * Runs the main window's start-up set-up against a real offscreen window, with the window manager
 * and display query plugins registered in a test::PluginHost. After setUpMainWindow the window is
 * in the normal state, 1280x900 and centred on the display under the pointer (the primary when it
 * is on none), with a 1000x700 minimum and its title. The ready callback runs and shows the
 * window. When every display query fails, startMainWindowSetUp stops after sizing and logs a
 * warning. centredWindowPosition is also checked on its own.
 */
#include "app/core/platform/display_query.h"
#include "app/core/platform/window_manager.h"
#include "app/core/startup/window_setup.h"
#include "engine/method_channel.h"
#include "plugins/display_query/display_query_channel.h"
#include "plugins/display_query/display_query_plugin.h"
#include "plugins/window_manager/window_manager_plugin.h"
#include "tests/plugins/offscreen_main.h"
#include "tests/plugins/plugin_host.h"
#include "tests/support/await.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>

using namespace quorvel;
using quorvel::test::await;

// The main window's set-up at start, on a real window of the offscreen
// platform with two displays (primary 1920x1080 at 0,0; secondary 2560x1440
// at 1920,-200).
class TestWindowSetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endsCentredOnTheDisplayUnderThePointer_data() {
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<int>("startState");
        QTest::addColumn<QRect>("expected");
        // Centring 1280x900: on the primary at (320, 90); on the secondary at 1920 + 640 = 2560
        // and -200 + 270 = 70.
        const QRect onPrimary((1920 - 1280) / 2, (1080 - 900) / 2, 1280, 900);
        const QRect onSecondary(1920 + (2560 - 1280) / 2, -200 + (1440 - 900) / 2, 1280, 900);
        // Whatever state the window starts in, it ends in the normal state at the same rectangle.
        QTest::newRow("normal, pointer on primary")
            << QPoint(100, 100) << int(Qt::WindowNoState) << onPrimary;
        QTest::newRow("maximised") << QPoint(100, 100) << int(Qt::WindowMaximized) << onPrimary;
        QTest::newRow("full screen") << QPoint(100, 100) << int(Qt::WindowFullScreen) << onPrimary;
        QTest::newRow("minimised") << QPoint(100, 100) << int(Qt::WindowMinimized) << onPrimary;
        QTest::newRow("pointer on secondary") << QPoint(2500, 300) << int(Qt::WindowNoState) << onSecondary;
        // (1000, 3000) lies below both displays, so the primary is used.
        QTest::newRow("pointer on no display: primary")
            << QPoint(1000, 3000) << int(Qt::WindowNoState) << onPrimary;
    }
    void endsCentredOnTheDisplayUnderThePointer() {
        QFETCH(QPoint, cursor);
        QFETCH(int, startState);
        QFETCH(QRect, expected);

        test::PluginHost host;
        host.add("WindowManagerPlugin", plugins::registerWindowManagerPlugin);
        host.add("DisplayQueryPlugin", plugins::registerDisplayQueryPlugin);
        // The start geometry differs from every expected one, so a skipped step shows.
        host.window.setGeometry(50, 60, 700, 500);
        host.window.setWindowState(Qt::WindowState(startState));
        QCursor::setPos(cursor);

        const app::WindowManager windows(host.app());
        const app::DisplayQuery displays(host.app());
        bool readyCalled = false;
        // The callback must show the window itself; the visibility check below depends on it
        // calling showMainWindow.
        await(app::setUpMainWindow(windows, displays, [&]() -> QCoro::Task<> {
            readyCalled = true;
            co_await app::showMainWindow(windows);
        }));

        QVERIFY(readyCalled);
        QCOMPARE(host.window.windowState(), Qt::WindowNoState);
        QCOMPARE(host.window.geometry(), expected);
        QCOMPARE(host.window.minimumSize(), QSize(1000, 700));
        QCOMPARE(host.window.windowTitle(), QStringLiteral("Quorvel Portal"));
        QVERIFY(host.window.isVisible());

        // The user cannot shrink it below the minimum.
        host.window.resize(400, 300);
        // The requested 400x300 comes back clamped to 1000x700.
        QCOMPARE(host.window.size(), QSize(1000, 700));
    }

    void failingDisplayQueryEndsTheSetUpThere() {
        test::PluginHost host;
        // Only the window manager plugin is registered; the display query channel gets the failing
        // handler below.
        host.add("WindowManagerPlugin", plugins::registerWindowManagerPlugin);
        // A display query whose every call fails as a broken one would.
        engine::MethodChannel(host.engine().nativeMessenger(),
                              QString::fromLatin1(plugins::display_query::kChannel))
            .setMethodCallHandler([](const engine::MethodCall &, const engine::MethodResult &result) {
                result.error(QStringLiteral("display-error"),
                             QStringLiteral("Unable to get cursor screen point."));
            });
        host.window.setGeometry(50, 60, 700, 500);
        const app::WindowManager windows(host.app());
        const app::DisplayQuery displays(host.app());

        // The warning must appear, or the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Window set-up stopped")));
        // Started without awaiting, so the first check polls with QTRY_COMPARE.
        app::startMainWindowSetUp(windows, displays);
        // The steps before the failure ran (the size), the later ones did not.
        QTRY_COMPARE(host.window.size(), QSize(1280, 900));
        // The pause gives later steps time to run if they were going to; position, title, minimum
        // size and visibility must stay untouched.
        QTest::qWait(100);
        QCOMPARE(host.window.pos(), QPoint(50, 60));
        QVERIFY(host.window.windowTitle() != QStringLiteral("Quorvel Portal"));
        QCOMPARE(host.window.minimumSize(), QSize(0, 0));
        QVERIFY(!host.window.isVisible());
    }

    void centringRule() {
        app::Display a;
        a.size = QSizeF(1000, 800);
        a.position = QPointF(0, 0);
        a.visiblePosition = QPointF(0, 25);
        a.visibleSize = QSizeF(1000, 775);
        app::Display b;
        b.size = QSizeF(800, 600);
        b.position = QPointF(1000, 0); // no visible area reported: its whole area
        // The pointer at (10, 10) is on a, so a's visible area is used: x = 0 + (1000 - 400) / 2 =
        // 300, y = 25 + (775 - 300) / 2 = 262.5.
        QCOMPARE(app::centredWindowPosition(QSizeF(400, 300), QPointF(10, 10), {a, b}, b),
                 QPointF(300, 262.5));
        // The pointer is on b, which reports no visible area: x = 1000 + (800 - 400) / 2 = 1200, y
        // = (600 - 300) / 2 = 150.
        QCOMPARE(app::centredWindowPosition(QSizeF(400, 300), QPointF(1200, 10), {a, b}, a),
                 QPointF(1200, 150));
        // The pointer is on no display, so the fourth argument, b, is used.
        QCOMPARE(app::centredWindowPosition(QSizeF(400, 300), QPointF(-5, -5), {a, b}, b),
                 QPointF(1200, 150));
    }
};

QUORVEL_OFFSCREEN_TEST_MAIN(TestWindowSetup, QApplication, QUORVEL_SCREEN_CONFIG)
#include "tst_window_setup.moc"
