// The technician's road through the real widgets: sign in, start again with
// the stored token into the main shell, record a job while the backend is
// gone, see it queued on the dashboard, and send it once the backend is back.

#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "app/core/queue/sync_queue_form.h"
#include "app/employee/dashboard/dashboard_action_tile.h"
#include "app/employee/dashboard/dashboard_screen.h"
#include "app/employee/dashboard/dashboard_state.h"
#include "app/employee/service_entry/service_entry_screen.h"
#include "app/root/app_main.h"
#include "app/root/app_root.h"
#include "app/root/app_screens.h"
#include "app/root/auth_wrapper.h"
#include "app/shells/main_shell.h"
#include "app/signin/code_digit_box.h"
#include "app/ui/screen_table.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/pull_to_refresh.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace quorvel;
using app::ApiService;
namespace seed = devserver::seed;

namespace {

// One run of the application: a window with the root and its home page.
struct AppWindow {
    AppWindow(ApiService &api, app::AppRoot::HomeFactory home) {
        window.resize(800, 900);
        app::registerAppScreens(api);
        root = new app::AppRoot(&window, std::move(home));
        app::installSignOutNavigation(api);
        window.show();
        if (QTest::qWaitForWindowExposed(&window)) {
            window.activateWindow();
            Q_UNUSED(QTest::qWaitForWindowActive(&window));
        }
    }
    toolkit::Navigator *navigator() const { return root->navigator(); }
    QWidget *page() const { return navigator()->currentPage(); }
    QWidget *overlay() const {
        toolkit::ModalOverlay *top = navigator()->overlays()->top();
        return top ? top->content() : nullptr;
    }
    template <typename T = QWidget> T *find(const QString &name) const { return window.findChild<T *>(name); }

    QWidget window;
    app::AppRoot *root = nullptr;
};

QString bannerText(app::DashboardScreen *dashboard, const char *name) {
    auto *label = dashboard->findChild<QLabel *>(QString::fromLatin1(name));
    return label && label->isVisibleTo(dashboard) ? label->text() : QString();
}

} // namespace

class TestDashboardEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QGuiApplication::clipboard()->clear();
    }
    void queuedOfflineAndSentOnceTheBackendIsBack();
};

void TestDashboardEndToEnd::queuedOfflineAndSentOnceTheBackendIsBack() {
    test::ApiBackend backend;
    app::Platform::install(backend.hub.appSide());
    const QString email = QString::fromLatin1(seed::kTechnicianEmail);

    // --- Sign-in by e-mail code: a technician without DESKTOP gets the main
    // shell, as a start with the stored token gives.
    {
        AppWindow first(backend.api, [] { return app::createScreen(app::Screen::LoginLanding); });
        QTest::mouseClick(first.find<QPushButton>(QStringLiteral("loginStartButton")), Qt::LeftButton);
        QTRY_VERIFY(first.find<QLineEdit>(QStringLiteral("loginEmailField")));
        auto *field = first.find<QLineEdit>(QStringLiteral("loginEmailField"));
        QTest::keyClicks(field, email);
        QTest::mouseClick(first.find<QPushButton>(QStringLiteral("loginEmailSendButton")), Qt::LeftButton);
        QTRY_VERIFY(backend.server.data().lastPinFor(email).has_value());
        QTRY_COMPARE(first.page()->objectName(), QStringLiteral("loginCodeScreen"));
        const QString pin = *backend.server.data().lastPinFor(email);
        // The step puts the focus into its first box once it is shown.
        QTRY_VERIFY(qobject_cast<app::CodeDigitBox *>(QApplication::focusWidget()));
        for (const QChar digit : pin)
            QTest::keyClicks(QApplication::focusWidget(), QString(digit));
        QTRY_VERIFY(qobject_cast<app::MainShell *>(first.page()));
        QCOMPARE(first.navigator()->depth(), 1);
        // This run of the program ends only once its dashboard has its
        // answers: a read still under way would outlive the window.
        QTRY_VERIFY(!backend.server.requestsTo(QStringLiteral("/dashboard")).isEmpty());
        QTRY_VERIFY(!backend.server.requestsTo(QStringLiteral("/dashboard/rank")).isEmpty());
        test::await(backend.api.fetchMe()); // answered after everything sent before it
        QVERIFY(!backend.secureStorage.values.value(QStringLiteral("access_token")).isEmpty());
    }

    // --- The application starts again, with a service of its own: the
    // stored token opens the main shell.
    ApiService restarted(backend.hub.appSide(), test::testApiSettings());
    // Calls held by a backend that went away end by the idle timeout; short here.
    restarted.setIdleTimeout(std::chrono::milliseconds(3000));
    test::await(restarted.setApiBaseUrl(backend.server.baseUrl()));
    AppWindow app(restarted, [&restarted] { return new app::AuthWrapper(restarted); });
    QTRY_VERIFY(app.find<app::MainShell>(QStringLiteral("mainShell")));
    auto *shell = app.find<app::MainShell>(QStringLiteral("mainShell"));
    QPointer<app::DashboardScreen> dashboard = qobject_cast<app::DashboardScreen *>(shell->currentPage());
    QVERIFY(dashboard);
    QTRY_VERIFY(!dashboard->state()->data().loading);
    QVERIFY(bannerText(dashboard, "syncBannerTitle").isEmpty());

    // --- The form opens from the "Leistungen" tile; then the backend is gone.
    app::DashboardActionTile *services = nullptr;
    for (app::DashboardActionTile *tile : dashboard->tiles())
        services = tile->title() == u"Leistungen" ? tile : services;
    QVERIFY(services);
    QTest::mouseClick(services, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<app::ServiceEntryScreen *>(app.page()));
    auto *form = qobject_cast<app::ServiceEntryScreen *>(app.page());
    QTRY_VERIFY(!form->hardwareItems().isEmpty() && !form->isBusy());
    backend.server.stopListening();
    QVERIFY(!backend.server.isListening());

    auto *order = form->findChild<QLineEdit *>(QStringLiteral("orderNumberField"));
    order->setFocus();
    QTest::keyClicks(order, QStringLiteral("123456789012"));
    QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("hardwareCatalogField")), Qt::LeftButton);
    QTRY_VERIFY(app.overlay() && app.overlay()->findChild<QAbstractButton *>(QStringLiteral("catalogTile")));
    auto *item = app.overlay()->findChild<QAbstractButton *>(QStringLiteral("catalogTile"));
    QTRY_VERIFY(item->isVisible() && item->width() > 0);
    const QString itemName = item->text();
    QTest::mouseClick(item, Qt::LeftButton);
    QTRY_COMPARE(form->selectedName(), std::optional<QString>(itemName));
    QTRY_VERIFY(!app.overlay());
    auto *serial = form->findChild<QLineEdit *>(QStringLiteral("serialNumberField"));
    serial->setFocus();
    QTest::keyClicks(serial, QStringLiteral("sn4711"));
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("serviceEntrySubmitButton")),
                      Qt::LeftButton);

    // Queued: the form closes, the entry waits in the store.
    QTRY_VERIFY_WITH_TIMEOUT(app.page() == shell || app.navigator()->depth() == 1, 20000);
    QTRY_VERIFY(backend.secureStorage.values.contains(QStringLiteral("sync_queue")));
    const QList<QCborMap> queued =
        app::decodeSyncQueue(backend.secureStorage.values.value(QStringLiteral("sync_queue")));
    QCOMPARE(queued.size(), 1);
    QCOMPARE(queued.first().value(u"taskId"_qs).toString(), QStringLiteral("123456789012"));
    // The banner shows the entry at once, without a pull; no run starts by itself.
    QTRY_COMPARE(bannerText(dashboard, "syncBannerLine"),
                 QStringLiteral("1 Erfassungen werden nachgereicht"));
    QCOMPARE(bannerText(dashboard, "syncBannerTitle"), QStringLiteral("Warteschlange"));
    QVERIFY(!dashboard->state()->data().sync.syncing && !dashboard->state()->data().sync.syncFailed);

    // --- A pull while the backend is still gone: the run stops at the entry,
    // and the banner says so.
    QStringList lines; // every line the banner showed, in order
    connect(dashboard->state(), &app::DashboardState::changed, this, [&lines, dashboard]() {
        const QString line = bannerText(dashboard, "syncBannerLine");
        if (!line.isEmpty() && (lines.isEmpty() || lines.last() != line))
            lines.append(line);
    });
    test::await(dashboard->scrollArea()->refresh());
    QTRY_VERIFY(dashboard->state()->data().sync.syncFailed && !dashboard->state()->data().sync.syncing);
    // In this order (the run also passes "0 von 1" before its first step, never painted).
    lines.removeAll(QStringLiteral("Leistung 0 von 1 wird gesendet"));
    QCOMPARE(lines,
             (QStringList{u"1 Erfassungen werden nachgereicht"_qs, u"Leistung 1 von 1 wird gesendet"_qs,
                          u"Keine stabile Verbindung gefunden"_qs}));
    QCOMPARE(bannerText(dashboard, "syncBannerTitle"), QStringLiteral("Versand unterbrochen"));
    auto *retry = dashboard->findChild<QPushButton *>(QStringLiteral("syncBannerButton"));
    QCOMPARE(retry->text(), QStringLiteral("Wiederholen"));

    // --- The backend is back on the same port. A pull counts again but does
    // not send after a failed run; the banner's button does, exactly once.
    QVERIFY(backend.server.resumeListening());
    backend.server.clearRequests();
    test::await(dashboard->scrollArea()->refresh());
    QVERIFY(!backend.server.requestsTo(QStringLiteral("/company")).isEmpty());
    QTest::qWait(100);
    QVERIFY(backend.server.requestsTo(QStringLiteral("/services")).isEmpty());
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_COMPARE(dashboard->state()->data().sync.queuedCount, 0);
    QVERIFY(!dashboard->state()->data().sync.syncFailed);
    QTRY_VERIFY(!dashboard->findChild<QWidget *>(QStringLiteral("syncQueueBanner"))->isVisible());
    QVERIFY(!backend.secureStorage.values.contains(QStringLiteral("sync_queue")));

    const auto posted = backend.server.requestsTo(QStringLiteral("/services"));
    QCOMPARE(posted.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(posted.first().body).object();
    QCOMPARE(body.value(u"taskId").toString(), QStringLiteral("123456789012"));
    QCOMPARE(body.value(u"serial").toString(), QStringLiteral("SN4711"));
    QVERIFY(!body.contains(u"timestamp"));
    int held = 0;
    const QString technician = QString::fromLatin1(seed::kTechnicianId);
    for (const auto &entry : backend.server.data().business().services)
        held += entry.accountId == technician && entry.taskId == u"123456789012" ? 1 : 0;
    QCOMPARE(held, 1);
    // The reload after the run ends while the store still answers: no read
    // may outlive the backend this test tears down.
    QTRY_VERIFY(dashboard && !dashboard->state()->data().loading);
    // A run that sent reloads the figures (the pull asked for them once);
    // the test ends once that answer is in.
    QTRY_COMPARE(backend.server.requestsTo(QStringLiteral("/dashboard")).size(), 2);
    test::await(restarted.fetchMe());
    app::Platform::install(nullptr);
}

QTEST_MAIN(TestDashboardEndToEnd)
#include "tst_dashboard_end_to_end.moc"
