// The dashboard drawn from its state: what shows in each state, the banner's
// forms, the masked amount, the tiles and the podium; the screen in the main
// shell and a run that stops when the dashboard is left.

#include "app/core/queue/sync_queue_form.h"
#include "app/employee/dashboard/dashboard_action_tile.h"
#include "app/employee/dashboard/dashboard_screen.h"
#include "app/employee/dashboard/dashboard_state.h"
#include "app/employee/dashboard/provision_card.h"
#include "app/employee/dashboard/ranking_podium.h"
#include "app/employee/dashboard/sync_queue_banner.h"
#include "app/shells/main_shell.h"
#include "tests/app/employee/dashboard/dashboard_fixture.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/navigation_bar.h"
#include "toolkit/widgets/pull_to_refresh.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace quorvel;
using app::DashboardData;
using app::DashboardScreen;

namespace {

// Checks what the employee dashboard screen draws for a given DashboardData. Each case builds the
// screen through DashboardScreen::preview inside a test::ShellWindow and finds its parts by object
// name with the helpers below. Most cases start from loaded(), change a few fields, build a fresh
// preview, and compare visibility, label texts, colours and animated values; animated values are
// polled with QTRY_* until they settle. The last case runs the real MainShell against a
// test::DashboardBackend, so the dashboard's state sends queued entries to a dev server, and
// checks that leaving the dashboard deletes the screen and ends its run after the entry in flight.
DashboardData loaded() {
    DashboardData data;
    data.loading = false;
    data.flags = {true, true, true};
    data.earningsPending = false;
    data.rankingLoaded = true;
    data.currentProvision = 1234.5;
    data.lastProvision = 1000;
    data.monthName = QStringLiteral("März");
    data.ranking = {{QStringLiteral("C"), 30}, {QStringLiteral("A"), 90}, {QStringLiteral("B"), 60}};
    return data;
}

// Looks a part up by object name anywhere below the screen and gives null when no child of that
// type has the name, so callers that dereference the result assume the part exists.
template <typename T = QWidget> T *part(DashboardScreen *screen, const char *name) {
    return screen->findChild<T *>(QString::fromLatin1(name));
}

// isVisibleTo(screen) makes the answer depend only on the widget and its parents up to the screen,
// and a missing part counts as not shown.
bool shown(DashboardScreen *screen, const char *name) {
    QWidget *widget = part(screen, name);
    return widget && widget->isVisibleTo(screen);
}

// A missing label yields an empty string, so a comparison fails with a readable value instead of a
// null dereference.
QString text(DashboardScreen *screen, const char *name) {
    auto *label = part<QLabel>(screen, name);
    return label ? label->text() : QString();
}

} // namespace

class TestDashboardView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Test mode points QStandardPaths at separate test locations, so whatever the screens store
    // during the run stays out of the user's real directories.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void loadingShowsOnlyTheIndicator();
    void partsFollowTheSwitches_data();
    void partsFollowTheSwitches();
    void provisionCard();
    void maskedAmountFadesIn();
    void bannerForms_data();
    void bannerForms();
    void rankingForms();
    void tilePressScales();
    void mainShellCreatesTheDashboardAnew();

private:
    app::ApiService m_api; // previews load nothing
};

// Uses a default DashboardData instead of loaded(); even with two entries queued, the banner must
// stay hidden together with the card and the scroll area while the loading indicator shows.
void TestDashboardView::loadingShowsOnlyTheIndicator() {
    test::ShellWindow window(QSize(800, 900), m_api);
    DashboardData data;
    data.sync.queuedCount = 2;
    auto *screen = DashboardScreen::preview(m_api, data);
    window.show(screen);
    QVERIFY(part(screen, "dashboardLoading")->isVisible());
    QVERIFY(!screen->scrollArea()->isVisible());
    QVERIFY(!part(screen, "provisionCard")->isVisible());
    QVERIFY(!part(screen, "syncQueueBanner")->isVisible());
}

// The three flag columns fill DashboardData::flags in the order payslip, provision, ranking; the
// tiles column lists the visible tile titles in display order.
void TestDashboardView::partsFollowTheSwitches_data() {
    QTest::addColumn<bool>("payslip");
    QTest::addColumn<bool>("provision");
    QTest::addColumn<bool>("ranking");
    QTest::addColumn<QStringList>("tiles");
    const QStringList three{u"Leistungen"_qs, u"Gesundheit"_qs, u"Urlaubsplaner"_qs};
    QTest::newRow("all on") << true << true << true << (QStringList{u"Abrechnungen"_qs} + three);
    // The payslip switch governs the Abrechnungen tile: without it the row starts at Leistungen,
    // and switching the other two off leaves the same three tiles.
    QTest::newRow("payslip off: three tiles from Leistungen") << false << true << true << three;
    QTest::newRow("all off") << false << false << false << three;
}

void TestDashboardView::partsFollowTheSwitches() {
    QFETCH(bool, payslip);
    QFETCH(bool, provision);
    QFETCH(bool, ranking);
    QFETCH(QStringList, tiles);
    test::ShellWindow window(QSize(800, 900), m_api);
    DashboardData data = loaded();
    data.flags = {payslip, provision, ranking};
    auto *screen = DashboardScreen::preview(m_api, data);
    window.show(screen);
    QCOMPARE(shown(screen, "provisionCard"), provision);
    QCOMPARE(shown(screen, "rankingBlock"), ranking);
    // With the sync part left at the defaults from loaded(), the banner is expected to stay
    // hidden.
    QVERIFY(!shown(screen, "syncQueueBanner"));
    QStringList titles;
    // tiles() gives the tiles in display order, and each of them must be visible, so a
    // switched-off tile must not be in it.
    for (app::DashboardActionTile *tile : screen->tiles()) {
        QVERIFY(tile->isVisibleTo(screen));
        titles.append(tile->title());
    }
    QCOMPARE(titles, tiles);
    // Four tile widgets exist in every row even when tiles() holds three, so a switched-off tile
    // is hidden rather than deleted.
    QCOMPARE(screen->findChildren<app::DashboardActionTile *>().size(), 4);
    if (ranking)
        QCOMPARE(text(screen, "rankingHeading"), QStringLiteral("Top 3 Techniker"));
}

void TestDashboardView::provisionCard() {
    test::ShellWindow window(QSize(800, 900), m_api);
    DashboardData data = loaded();
    // Current 0 against last 200 gives (0 - 200) / 200 = -100%, which must show as a falling trend
    // with the trendingDown glyph.
    data.currentProvision = 0;
    data.lastProvision = 200;
    auto *screen = DashboardScreen::preview(m_api, data);
    window.show(screen);
    QCOMPARE(text(screen, "provisionTitle"), QStringLiteral("Provisionen März"));
    auto *amount = part<app::ProvisionAmount>(screen, "provisionAmount");
    // German formatting with a comma for decimals and a non-breaking space before the currency, so
    // 0 becomes 0,00 EUR.
    QCOMPARE(amount->amountText(), QStringLiteral("0,00\u00A0EUR"));
    QCOMPARE(amount->height(), 44);
    QVERIFY(shown(screen, "provisionTrend"));
    QCOMPARE(text(screen, "provisionTrendText"), QStringLiteral("-100% zum Vormonat"));
    QCOMPARE(part<toolkit::IconLabel>(screen, "provisionTrendArrow")->glyph(), toolkit::glyphs::trendingDown);

    // Without a last month: no trend; while pending: no amount and no placeholder.
    data.lastProvision = 0;
    data.earningsPending = true;
    data.monthName.clear();
    // A second preview is built from the changed data and shown in the same window, and the checks
    // below read first instead of screen.
    auto *first = DashboardScreen::preview(m_api, data);
    window.show(first);
    // An empty month name keeps the trailing space of the title.
    QCOMPARE(text(first, "provisionTitle"), QStringLiteral("Provisionen "));
    QVERIFY(!shown(first, "provisionTrend"));
    QVERIFY(part<app::ProvisionAmount>(first, "provisionAmount")->isPending());
}

void TestDashboardView::maskedAmountFadesIn() {
    test::ShellWindow window(QSize(800, 900), m_api);
    DashboardData data = loaded();
    // With earningsVisible false the amount starts masked; the eye button must flip the state,
    // swap its own accessible name and let the amount's opacity climb from 0 to 1.
    data.earningsVisible = false;
    auto *screen = DashboardScreen::preview(m_api, data);
    window.show(screen);
    auto *amount = part<app::ProvisionAmount>(screen, "provisionAmount");
    auto *eye = part<QAbstractButton>(screen, "provisionEyeButton");
    QCOMPARE(amount->amountOpacity(), 0.0); // the placeholder bars show
    QCOMPARE(eye->accessibleName(), QStringLiteral("Provision anzeigen"));
    QTest::mouseClick(eye, Qt::LeftButton);
    // The click goes through the screen's state, so the check reads state()->data() rather than a
    // widget.
    QVERIFY(screen->state()->data().earningsVisible);
    QCOMPARE(eye->accessibleName(), QStringLiteral("Provision verbergen"));
    // The amount fades in rather than appearing at once.
    QVERIFY(amount->amountOpacity() < 1.0);
    QTRY_COMPARE(amount->amountOpacity(), 1.0);
    // The accessible name carries the full amount 1234.5 from loaded(), formatted with a thousands
    // dot as 1.234,50 EUR.
    QCOMPARE(amount->accessibleName(), QStringLiteral("1.234,50\u00A0EUR"));
}

void TestDashboardView::bannerForms_data() {
    QTest::addColumn<bool>("syncing");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("color");
    // An invalid QColor stands for the theme's primary colour, which bannerForms looks up in
    // currentTheme(); an empty button text means the row expects no visible button.
    QTest::newRow("sending") << true << false << QStringLiteral("Synchronisierung")
                             << QStringLiteral("Leistung 2 von 3 wird gesendet") << QString()
                             << QColor(); // the primary colour
    QTest::newRow("waiting") << false << false << QStringLiteral("Warteschlange")
                             << QStringLiteral("3 Erfassungen werden nachgereicht")
                             << QStringLiteral("Senden") << QColor(0xFF, 0x98, 0x00);
    QTest::newRow("interrupted") << false << true << QStringLiteral("Versand unterbrochen")
                                 << QStringLiteral("Keine stabile Verbindung gefunden")
                                 << QStringLiteral("Wiederholen") << QColor(0xF4, 0x43, 0x36);
}

void TestDashboardView::bannerForms() {
    QFETCH(bool, syncing);
    QFETCH(bool, failed);
    QFETCH(QString, title);
    QFETCH(QString, line);
    QFETCH(QString, button);
    QFETCH(QColor, color);
    test::ShellWindow window(QSize(800, 900), m_api);
    DashboardData data = loaded();
    // The five values fill the sync fields in declaration order; from them the rows expect three
    // entries waiting, the second of three being sent, and a progress of 2.0 / 3.
    data.sync = {3, syncing, failed, 3, 2};
    auto *screen = DashboardScreen::preview(m_api, data);
    window.show(screen);
    QVERIFY(shown(screen, "syncQueueBanner"));
    QCOMPARE(text(screen, "syncBannerTitle"), title);
    QCOMPARE(text(screen, "syncBannerLine"), line);
    auto *send = part<QPushButton>(screen, "syncBannerButton");
    // The send button is visible exactly in the forms that have a button text, and there it must
    // also be enabled.
    QCOMPARE(send->isVisibleTo(screen), !button.isEmpty());
    if (!button.isEmpty()) {
        QCOMPARE(send->text(), button);
        QVERIFY(send->isEnabled());
    }
    auto *bar = part<app::SyncProgressBar>(screen, "syncBannerProgress");
    QCOMPARE(bar->isVisibleTo(screen), syncing);
    if (syncing)
        QCOMPARE(bar->value(), 2.0 / 3);
    if (!color.isValid())
        color = toolkit::currentTheme().colors.primary;
    QCOMPARE(part<app::SyncQueueBanner>(screen, "syncQueueBanner")->stateColor(), color);
}

void TestDashboardView::rankingForms() {
    test::ShellWindow window(QSize(800, 900), m_api);
    DashboardData data = loaded();
    // With rankingLoaded false, the ranking block shows its own loading indicator.
    data.rankingLoaded = false;
    auto *loading = DashboardScreen::preview(m_api, data);
    window.show(loading);
    QVERIFY(shown(loading, "rankingLoading"));

    data.rankingLoaded = true;
    // Dropping the last entry leaves C and A, fewer than three, so no podium widget exists at all
    // (not merely a hidden one) and the not-enough texts appear instead.
    data.ranking.removeLast();
    auto *few = DashboardScreen::preview(m_api, data);
    window.show(few);
    QVERIFY(!part(few, "rankingPodium"));
    QCOMPARE(text(few, "rankingNotEnoughTitle"), QStringLiteral("Noch nicht genug Daten"));
    QCOMPARE(text(few, "rankingNotEnoughText"),
             QStringLiteral(
                 "Sobald mindestens 3 Techniker Leistungen erfasst haben, erscheint hier das Ranking."));

    // Four entries with a tie at 40. Sorted by score they are top 90, tie first 40, tie second 40,
    // low 10; the tie keeps the input order and low does not make the podium.
    data.ranking = {{QStringLiteral("tie first"), 40},
                    {QStringLiteral("low"), 10},
                    {QStringLiteral("tie second"), 40},
                    {QStringLiteral("top"), 90}};
    auto *podium = DashboardScreen::preview(m_api, data);
    window.show(podium);
    auto *widget = part<app::RankingPodium>(podium, "rankingPodium");
    QVERIFY(widget);
    QStringList names;
    for (const app::PodiumPlace &place : *widget->places())
        names.append(place.entry.name);
    // places() is expected in the order second, first, third place, so the sorted top three come
    // out as tie first, top, tie second.
    QCOMPARE(names, (QStringList{u"tie first"_qs, u"top"_qs, u"tie second"_qs}));
    // It slides up into place once.
    QVERIFY(widget->entranceOffset() > 0);
    // entranceOffset starts above zero and is polled until the slide-in reaches 0.
    QTRY_COMPARE(widget->entranceOffset(), 0.0);
}

void TestDashboardView::tilePressScales() {
    // Uses a DashboardBackend instead of the bare m_api, because the tap here must open a real
    // page through the navigator.
    test::DashboardBackend backend;
    test::ShellWindow window(QSize(800, 900), backend.api);
    auto *screen = DashboardScreen::preview(backend.api, loaded());
    window.show(screen);
    // With every switch on from loaded(), index 0 is Abrechnungen and index 1 is Leistungen.
    app::DashboardActionTile *tile = screen->tiles().at(1);
    QCOMPARE(tile->title(), QStringLiteral("Leistungen"));
    QCOMPARE(tile->tileColor(), QColor(0xF5, 0x7C, 0x00));
    QCOMPARE(screen->tiles().at(0)->tileColor(), toolkit::currentTheme().colors.primary);
    // Press and release are sent separately so the pressed scale can be observed; both scale
    // changes are animated, hence QTRY_COMPARE.
    QTest::mousePress(tile, Qt::LeftButton);
    QTRY_COMPARE(tile->scale(), app::DashboardActionTile::kPressedScale);
    QTest::mouseRelease(tile, Qt::LeftButton);
    QTRY_COMPARE(tile->scale(), 1.0);
    // The tap opened the service entry form.
    QTRY_COMPARE(window.navigator()->depth(), 2);
    QCOMPARE(window.navigator()->currentPage()->objectName(), QStringLiteral("serviceEntryScreen"));
}

void TestDashboardView::mainShellCreatesTheDashboardAnew() {
    test::DashboardBackend backend;
    // The company answer turns all three switches off, two entries are queued, and POSTs to
    // /services are answered with 500, so the first run must end in syncFailed.
    backend.answerCompany(false, false, false);
    backend.queueEntries(2);
    backend.server.answerWith(QStringLiteral("/services"), 500, QByteArrayLiteral("{}"));
    test::ShellWindow window(QSize(800, 900), backend.api);
    auto *shell = new app::MainShell(backend.api);
    window.show(shell);
    QPointer<DashboardScreen> first = qobject_cast<DashboardScreen *>(shell->currentPage());
    QVERIFY(first);
    QTRY_VERIFY(first->state()->data().sync.syncFailed);
    QTRY_VERIFY(!first->state()->data().sync.syncing);
    // One post only: after the first failure the run stops instead of trying the second entry.
    QCOMPARE(backend.postedServices(), 1);

    // Leaving closes it; choosing it again starts a new state, which sends again.
    backend.server.clearFaults();
    // Faults are cleared so later sends succeed, and answerCompany is called again before the
    // dashboard is reopened.
    backend.answerCompany(false, false, false);
    shell->navigationBar()->button(1)->click();
    // QPointer turns null once its widget is deleted, so this proves that leaving the tab deletes
    // the dashboard during the click itself.
    QVERIFY(first.isNull());
    shell->navigationBar()->button(0)->click();
    QPointer<DashboardScreen> second = qobject_cast<DashboardScreen *>(shell->currentPage());
    QVERIFY(second);
    // The new screen has a fresh state, so the first run's failure does not carry over.
    QVERIFY(!second->state()->data().sync.syncFailed);

    // Leaving while the first entry goes out: the run ends before the next
    // entry. The shell is left as soon as the backend has the entry, on the
    // next turn of the event loop.
    connect(&backend.server, &quorvel::devserver::DevServer::requestReceived, shell,
            [shell](const quorvel::devserver::RecordedRequest &request) {
                // With shell as the connection's context, the lambda is disconnected once the
                // shell is destroyed; the queued invoke lets the server's request handler return
                // before the tab is left.
                if (request.method == "POST" && request.path == u"/services")
                    QMetaObject::invokeMethod(
                        shell, [shell]() { shell->navigationBar()->button(1)->click(); },
                        Qt::QueuedConnection);
            });
    // Waits until the queued click has deleted the second dashboard.
    QTRY_VERIFY(second.isNull());
    QCOMPARE(backend.postedServices(), 2);
    // The run has ended once the sent entry is gone from the stored queue.
    QTRY_COMPARE(
        app::decodeSyncQueue(backend.secureStorage.values.value(QStringLiteral("sync_queue"))).size(), 1);
    // Checked again after the stored queue has settled: no further POST went out meanwhile, so the
    // second queued entry was never sent.
    QCOMPARE(backend.postedServices(), 2);
    // The entry left in the stored queue is the one queued second, not the one just sent.
    QCOMPARE(app::decodeSyncQueue(backend.secureStorage.values.value(QStringLiteral("sync_queue")))
                 .first()
                 .value(u"taskId"_qs)
                 .toString(),
             QStringLiteral("000000000002"));
}

// QTEST_MAIN creates the application object and runs each private slot, with each _data slot
// feeding the rows of its test.
QTEST_MAIN(TestDashboardView)
#include "tst_dashboard_view.moc"
