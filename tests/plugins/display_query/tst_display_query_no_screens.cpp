/*
 * Checks that, on the offscreen platform with no screens, each of the three display queries made
 * through the App-side DisplayQuery fails with a PlatformException. Every such exception has code
 * display-error and a message that belongs to that query. Each data row pairs a query, wrapped as
 * a callable that awaits it, with its expected text. The test function builds a fresh engine with
 * no container widget, registers the real display query native half under its plugin key, and runs
 * the query over the engine's App messenger.
 */
#include "app/core/platform/display_query.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "plugins/display_query/display_query_channel.h"
#include "plugins/display_query/display_query_plugin.h"

#include <QGuiApplication>
#include <QTest>

#include "tests/plugins/offscreen_main.h"
#include "tests/support/await.h"

#include <functional>

using namespace quorvel;
using quorvel::test::await;

// The display query on a desktop without any display (no_screens.json).
class TestDisplayQueryNoScreens : public QObject {
    Q_OBJECT
private:
    using Query = std::function<void(const app::DisplayQuery &)>;

private Q_SLOTS:
    // Guards the premise: if the screen configuration gave a screen, the failures below would not
    // be tested at all.
    void initTestCase() { QVERIFY(QGuiApplication::screens().isEmpty()); }

    // Each callable throws away the query's result; only whether await throws, and with what,
    // matters.
    void everyQueryFailsWithItsText_data() {
        QTest::addColumn<Query>("query");
        QTest::addColumn<QString>("message");
        QTest::newRow("cursor") << Query([](const app::DisplayQuery &q) { await(q.getCursorScreenPoint()); })
                                << QStringLiteral("Unable to get cursor screen point.");
        QTest::newRow("all displays") << Query([](const app::DisplayQuery &q) { await(q.getAllDisplays()); })
                                      << QStringLiteral("Unable to get all displays.");
        QTest::newRow("primary display")
            << Query([](const app::DisplayQuery &q) { await(q.getPrimaryDisplay()); })
            << QStringLiteral("Unable to get primary display.");
    }

    void everyQueryFailsWithItsText() {
        QFETCH(Query, query);
        QFETCH(QString, message);
        engine::Engine engine(nullptr);
        plugins::registerDisplayQueryPlugin(
            engine.registrarForPlugin(QString::fromLatin1(plugins::display_query::kPluginKey)));
        try {
            query(app::DisplayQuery(engine.appMessenger()));
            // Reached only if the query returned normally, which fails that row.
            QFAIL("expected PlatformException");
        } catch (const engine::PlatformException &e) {
            QCOMPARE(e.code(), QStringLiteral("display-error"));
            QCOMPARE(e.message(), message);
        }
    }
};

QUORVEL_OFFSCREEN_TEST_MAIN(TestDisplayQueryNoScreens, QGuiApplication, QUORVEL_SCREEN_CONFIG)
#include "tst_display_query_no_screens.moc"
