/*
 * Drives the window-manager and display-query plug-ins against the host's real top-level window,
 * both through the app-side wrappers and through the raw method channel. init builds a fresh host
 * per test function, registers both plug-ins and places the window at (200, 120) with size 800 x
 * 600. Many expected rectangles below are derived from that geometry. Each check compares what the
 * channel reports with what the QWidget itself says. The display and cursor checks depend on the
 * two-screen layout named in QUORVEL_SCREEN_CONFIG.
 */
#include "app/core/platform/display_query.h"
#include "app/core/platform/window_manager.h"
#include "engine/errors.h"
#include "engine/method_channel.h"
#include "plugins/common/channel_codes.h"
#include "plugins/display_query/display_query_channel.h"
#include "plugins/display_query/display_query_plugin.h"
#include "plugins/window_manager/window_manager_channel.h"
#include "plugins/window_manager/window_manager_plugin.h"

#include <QApplication>
#include <QCborMap>
#include <QCursor>
#include <QScreen>
#include <QTest>

#include "tests/plugins/offscreen_main.h"
#include "tests/plugins/plugin_host.h"
#include "tests/support/await.h"

#include <memory>

using namespace quorvel;
using quorvel::test::await;

// Registered so optional positions and sizes can serve as QTest data columns; an empty optional
// means the argument is left out.
Q_DECLARE_METATYPE(std::optional<QPointF>)
Q_DECLARE_METATYPE(std::optional<QSizeF>)

namespace {
// The three window states the state test enters and leaves; queries returns its flags in this same
// order.
enum class State { FullScreen, Maximized, Minimized };
}
Q_DECLARE_METATYPE(State)

// The window manager and the display query on a real top-level window,
// offscreen, with two displays side by side (two_screens.json; without the
// offscreen frame, which would push windows near a display edge inwards).
class TestWindowManager : public QObject {
    Q_OBJECT
private:
    // Created in init and destroyed in cleanup, so no window state leaks from one test function
    // into the next.
    std::unique_ptr<test::PluginHost> m_host;
    // Builds a new WindowManager on each call from the host's app-side messenger.
    app::WindowManager wm() const { return app::WindowManager(m_host->app()); }
    QWidget &window() const { return m_host->window; }

    static void enter(const app::WindowManager &wm, State state) {
        switch (state) {
        case State::FullScreen:
            return await(wm.setFullScreen(true));
        case State::Maximized:
            return await(wm.maximize());
        case State::Minimized:
            return await(wm.minimize());
        }
    }
    // The counterpart of enter: turns full screen off, unmaximizes, or restores from minimised.
    static void leave(const app::WindowManager &wm, State state) {
        switch (state) {
        case State::FullScreen:
            return await(wm.setFullScreen(false));
        case State::Maximized:
            return await(wm.unmaximize());
        case State::Minimized:
            return await(wm.restore());
        }
    }
    // The three queries in the order full screen, maximised, minimised.
    static QList<bool> queries(const app::WindowManager &wm) {
        return {await(wm.isFullScreen()), await(wm.isMaximized()), await(wm.isMinimized())};
    }

private Q_SLOTS:
    void init() {
        m_host = std::make_unique<test::PluginHost>();
        m_host->add(plugins::window_manager::kPluginKey, plugins::registerWindowManagerPlugin);
        m_host->add(plugins::display_query::kPluginKey, plugins::registerDisplayQueryPlugin);
        // The starting geometry that the data rows rely on; for example, "size only" keeps the
        // origin (200, 120) and "position only" keeps 800 x 600.
        window().setGeometry(200, 120, 800, 600);
    }
    void cleanup() { m_host.reset(); }

    void boundsAreSetAndRead_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<std::optional<QPointF>>("position");
        QTest::addColumn<std::optional<QSizeF>>("size");
        QTest::addColumn<QRectF>("expected");
        // Every row is added twice, for a window never shown and for a shown one, and the row name
        // is suffixed to tell them apart.
        for (const bool shown : {false, true}) {
            const auto name = [shown](const char *row) {
                return QByteArray(QByteArray(row) + (shown ? " (shown)" : " (not yet shown)"));
            };
            QTest::newRow(name("size only").constData())
                << shown << std::optional<QPointF>() << std::optional<QSizeF>(QSizeF(1280, 900))
                << QRectF(200, 120, 1280, 900);
            QTest::newRow(name("position only").constData())
                << shown << std::optional<QPointF>(QPointF(320, 90)) << std::optional<QSizeF>()
                << QRectF(320, 90, 800, 600);
            QTest::newRow(name("both").constData())
                << shown << std::optional<QPointF>(QPointF(10, 20))
                << std::optional<QSizeF>(QSizeF(1024, 768)) << QRectF(10, 20, 1024, 768);
            // x 2200 lies past the primary display's 1920 width, inside the secondary display,
            // which starts at (1920, -200) and is 2560 wide.
            QTest::newRow(name("on the second display").constData())
                << shown << std::optional<QPointF>(QPointF(2200, -100))
                << std::optional<QSizeF>(QSizeF(1280, 900)) << QRectF(2200, -100, 1280, 900);
            // Each coordinate rounds to the nearest integer: 10.4 becomes 10, 20.6 becomes 21,
            // 1000.5 becomes 1001 and 700.2 becomes 700.
            QTest::newRow(name("fractions round").constData())
                << shown << std::optional<QPointF>(QPointF(10.4, 20.6))
                << std::optional<QSizeF>(QSizeF(1000.5, 700.2)) << QRectF(10, 21, 1001, 700);
        }
    }

    void boundsAreSetAndRead() {
        QFETCH(bool, shown);
        QFETCH(std::optional<QPointF>, position);
        QFETCH(std::optional<QSizeF>, size);
        QFETCH(QRectF, expected);
        // Only shown rows wait for exposure; the others set bounds on a window that has never been
        // mapped.
        if (shown) {
            window().show();
            QVERIFY(QTest::qWaitForWindowExposed(&window()));
        }
        await(wm().setBounds(position, size));
        QCOMPARE(await(wm().getBounds()), expected);
        // The widget's own geometry must match the reported bounds, so the result is not just an
        // echo of what was requested.
        QCOMPARE(QRectF(window().geometry()), expected);
    }

    void windowCannotBeMadeSmallerThanTheMinimumSize() {
        window().show();
        await(wm().setMinimumSize(QSizeF(1000, 700)));
        QCOMPARE(await(wm().getMinimumSize()), QSizeF(1000, 700));
        QCOMPARE(window().minimumSize(), QSize(1000, 700));
        // The window, 800 x 600 before, grew to the minimum at once.
        QCOMPARE(await(wm().getBounds()).size(), QSizeF(1000, 700));

        // A size below the minimum is clamped to it while the origin stays; the larger request
        // that follows is taken unchanged.
        await(wm().setBounds(std::nullopt, QSizeF(640, 480)));
        QCOMPARE(await(wm().getBounds()), QRectF(200, 120, 1000, 700));
        await(wm().setBounds(std::nullopt, QSizeF(1280, 900)));
        QCOMPARE(await(wm().getBounds()), QRectF(200, 120, 1280, 900));
        // Resizing the widget directly is clamped as well, which shows the minimum is set on the
        // widget itself and not only checked by the plug-in.
        window().resize(300, 200);
        QCOMPARE(window().size(), QSize(1000, 700));
    }

    void titleIsSetAndRead() {
        // The second title checks that non-ASCII text, including an en dash and umlauts, survives
        // the channel round trip unchanged.
        for (const QString &title : {QStringLiteral("Quorvel Portal"), QStringLiteral("Übersicht – März")}) {
            await(wm().setTitle(title));
            QCOMPARE(await(wm().getTitle()), title);
            QCOMPARE(window().windowTitle(), title);
        }
    }

    void statesAreReportedAndLeft_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<QList<bool>>("inState"); // full screen, maximised, minimised
        QTest::newRow("full screen") << State::FullScreen << QList<bool>{true, false, false};
        QTest::newRow("maximised") << State::Maximized << QList<bool>{false, true, false};
        QTest::newRow("minimised") << State::Minimized << QList<bool>{false, false, true};
    }

    void statesAreReportedAndLeft() {
        QFETCH(State, state);
        QFETCH(QList<bool>, inState);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        const app::WindowManager manager = wm();
        // A freshly shown window must report none of the three states before the test enters one.
        QCOMPARE(queries(manager), (QList<bool>{false, false, false}));

        enter(manager, state);
        QCOMPARE(queries(manager), inState);
        QCOMPARE(window().isFullScreen(), inState.at(0));
        QCOMPARE(window().isMaximized(), inState.at(1));
        QCOMPARE(window().isMinimized(), inState.at(2));
        // The full-screen geometry may settle only after later events, so it is polled until it
        // equals the geometry of the window's screen.
        if (state == State::FullScreen)
            QTRY_COMPARE(window().geometry(), window().screen()->geometry());

        // What the start-up does: leave the state and set the size at once.
        leave(manager, state);
        // Called right after leave, with no event processing in between.
        await(manager.setBounds(QPointF(50, 60), QSizeF(1280, 900)));
        QCOMPARE(queries(manager), (QList<bool>{false, false, false}));
        QCOMPARE(window().windowState(), Qt::WindowNoState);
        // Late news from the windowing system must not undo the new bounds.
        QCoreApplication::processEvents();
        // After processEvents the bounds must still be (50, 60, 1280, 900) in both the report and
        // the widget.
        QCOMPARE(await(manager.getBounds()), QRectF(50, 60, 1280, 900));
        QCOMPARE(window().geometry(), QRect(50, 60, 1280, 900));
    }

    void showFocusAndClose() {
        const app::WindowManager manager = wm();
        QVERIFY(!await(manager.isVisible()));
        // show(true) shows the window without taking focus, visible as WA_ShowWithoutActivating;
        // the plain show that follows must clear that attribute again.
        await(manager.show(true));
        QVERIFY(window().isVisible());
        QVERIFY(window().testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(await(manager.isVisible()));

        await(manager.show());
        QVERIFY(!window().testAttribute(Qt::WA_ShowWithoutActivating));
        await(manager.focus());
        // Focus arrives asynchronously, so the query is polled rather than read once.
        QTRY_VERIFY(await(manager.isFocused()));
        QCOMPARE(QApplication::activeWindow(), &window());

        await(manager.close());
        QVERIFY(!window().isVisible());
        QVERIFY(!await(manager.isVisible()));
    }

    void refusesBadArguments_data() {
        namespace wm = plugins::window_manager;
        QTest::addColumn<QString>("method");
        QTest::addColumn<QCborValue>("arguments");
        // Passes the CBOR map straight to the channel, so a row can send types and shapes that the
        // typed app-side wrappers could not express.
        const auto row = [](const char *name, const char *method, const QCborMap &arguments) {
            QTest::newRow(name) << QString::fromLatin1(method) << QCborValue(arguments);
        };
        row("minimum size without height", wm::kSetMinimumSize, {{QStringLiteral("width"), 1000}});
        row("negative minimum size", wm::kSetMinimumSize,
            {{QStringLiteral("width"), -1}, {QStringLiteral("height"), 5}});
        // A string where a number is expected; the other rows cover a missing key, negative values
        // and non-boolean flags.
        row("text as position", wm::kSetBounds, {{QStringLiteral("x"), QStringLiteral("links")}});
        row("negative width", wm::kSetBounds, {{QStringLiteral("width"), -5.0}});
        row("animate not a flag", wm::kSetBounds, {{QStringLiteral("animate"), 1}});
        row("title not a text", wm::kSetTitle, {{QStringLiteral("title"), 5}});
        row("full screen without flag", wm::kSetFullScreen, {});
        row("inactive not a flag", wm::kShow, {{QStringLiteral("inactive"), QStringLiteral("ja")}});
    }

    void refusesBadArguments() {
        QFETCH(QString, method);
        QFETCH(QCborValue, arguments);
        // Captured so the test can show that a refused call neither moved nor showed the window.
        const QRect before = window().geometry();
        const engine::MethodChannel channel(m_host->app(),
                                            QString::fromLatin1(plugins::window_manager::kChannel));
        try {
            await(channel.invokeMethod(method, arguments));
            QFAIL("expected PlatformException");
        } catch (const engine::PlatformException &e) {
            QCOMPARE(e.code(), QString::fromLatin1(plugins::kBadArguments));
        }
        QCOMPARE(window().geometry(), before);
        // The window is never shown in this test, so a visible window could only come from the
        // refused call.
        QVERIFY(!window().isVisible());
    }

    void withoutWindowEveryCallFails() {
        // An engine built with no window, with only the window-manager plug-in registered;
        // getBounds on it must fail with the no-window code.
        engine::Engine headless(nullptr);
        plugins::registerWindowManagerPlugin(
            headless.registrarForPlugin(QString::fromLatin1(plugins::window_manager::kPluginKey)));
        try {
            await(app::WindowManager(headless.appMessenger()).getBounds());
            QFAIL("expected PlatformException");
        } catch (const engine::PlatformException &e) {
            QCOMPARE(e.code(), QString::fromLatin1(plugins::kNoWindow));
        }
    }

    void allDisplaysAndThePrimaryOne() {
        const app::DisplayQuery query(m_host->app());
        // The order is fixed: the primary display comes first and the secondary second.
        const QList<app::Display> displays = await(query.getAllDisplays());
        QCOMPARE(displays.size(), 2);

        const app::Display &primary = displays.at(0);
        QCOMPARE(primary.id, QStringLiteral("primary"));
        QVERIFY(!primary.name.isEmpty());
        QCOMPARE(primary.size, QSizeF(1920, 1080));
        QCOMPARE(primary.position, std::optional<QPointF>(QPointF(0, 0)));
        QCOMPARE(primary.visiblePosition, std::optional<QPointF>(QPointF(0, 0)));
        QCOMPARE(primary.visibleSize, std::optional<QSizeF>(QSizeF(1920, 1080)));
        QCOMPARE(primary.scaleFactor, 1.0);

        const app::Display &secondary = displays.at(1);
        QCOMPARE(secondary.id, QStringLiteral("secondary"));
        QCOMPARE(secondary.size, QSizeF(2560, 1440));
        QCOMPARE(secondary.position, std::optional<QPointF>(QPointF(1920, -200)));
        QCOMPARE(secondary.visiblePosition, std::optional<QPointF>(QPointF(1920, -200)));
        QCOMPARE(secondary.visibleSize, std::optional<QSizeF>(QSizeF(2560, 1440)));
        // The secondary display reports a scale factor of 2 while its size stays 2560 x 1440, as
        // listed.
        QCOMPARE(secondary.scaleFactor, 2.0);

        const app::Display reported = await(query.getPrimaryDisplay());
        QCOMPARE(reported.id, QStringLiteral("primary"));
        QCOMPARE(reported.size, QSizeF(1920, 1080));
    }

    void cursorScreenPoint_data() {
        QTest::addColumn<QPoint>("point");
        QTest::newRow("on the primary display") << QPoint(640, 360);
        // (2500, -150) lies inside the secondary display, which spans x 1920 to 4480 and y -200 to
        // 1240.
        QTest::newRow("on the secondary display") << QPoint(2500, -150);
    }

    void cursorScreenPoint() {
        QFETCH(QPoint, point);
        QCursor::setPos(point);
        // The reported point must equal the point just set, converted to floating point.
        QCOMPARE(await(app::DisplayQuery(m_host->app()).getCursorScreenPoint()), QPointF(point));
    }
};

// Runs under a QApplication with the offscreen platform and the two-screen configuration.
QUORVEL_OFFSCREEN_TEST_MAIN(TestWindowManager, QApplication, QUORVEL_SCREEN_CONFIG)
#include "tst_window_manager.moc"
