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

#include <functional>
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

// Signs the technician in through the start page, the e-mail step and the
// code step of `first`, a run on backend.api that starts on the sign-in
// start page; a technician without DESKTOP gets the main shell, as a start
// with the stored token gives. Returns once its dashboard has its answers.
void signInThroughTheCodeStep(test::ApiBackend &backend, AppWindow &first) {
    const QString email = QString::fromLatin1(seed::kTechnicianEmail);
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

// Opens the form from the dashboard's "Leistungen" tile, calls `whenLoaded`
// once its catalogue is there, and records a hardware job with `taskId`,
// which the form stores in the queue (the backend is gone by then).
void recordJob(
    AppWindow &app, app::DashboardScreen *dashboard, const QString &taskId,
    const std::function<void()> &whenLoaded = [] {}) {
    app::DashboardActionTile *services = nullptr;
    for (app::DashboardActionTile *tile : dashboard->tiles())
        services = tile->title() == u"Leistungen" ? tile : services;
    QVERIFY(services);
    QTest::mouseClick(services, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<app::ServiceEntryScreen *>(app.page()));
    auto *form = qobject_cast<app::ServiceEntryScreen *>(app.page());
    QTRY_VERIFY(!form->hardwareItems().isEmpty() && !form->isBusy());
    whenLoaded();
    if (QTest::currentTestFailed())
        return;

    auto *order = form->findChild<QLineEdit *>(QStringLiteral("orderNumberField"));
    order->setFocus();
    QTest::keyClicks(order, taskId);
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

    // Queued: the form closes back to the shell.
    QTRY_VERIFY_WITH_TIMEOUT(app.navigator()->depth() == 1, 20000);
}

// One start of the program with the stored token, on a service of its own,
// through the auth wrapper; gives the dashboard of its main shell.
struct Start {
    explicit Start(test::ApiBackend &backend)
        : api(backend.hub.appSide(), test::testApiSettings()) {
        // Calls held by a backend that went away end by the idle timeout; short here.
        api.setIdleTimeout(std::chrono::milliseconds(3000));
        test::await(api.setApiBaseUrl(backend.server.baseUrl()));
        window = std::make_unique<AppWindow>(api, [this] { return new app::AuthWrapper(api); });
    }
    app::DashboardScreen *dashboard() const {
        auto *shell = window->find<app::MainShell>(QStringLiteral("mainShell"));
        return shell ? qobject_cast<app::DashboardScreen *>(shell->currentPage()) : nullptr;
    }
    ApiService api;
    std::unique_ptr<AppWindow> window;
};

QStringList queuedTaskIds(const test::ApiBackend &backend) {
    QStringList ids;
    for (const QCborMap &entry :
         app::decodeSyncQueue(backend.secureStorage.values.value(QStringLiteral("sync_queue"))))
        ids.append(entry.value(u"taskId"_qs).toString());
    return ids;
}

// The task ids of the technician's entries the backend holds, in the order they came.
QStringList heldTaskIds(test::ApiBackend &backend) {
    QStringList ids;
    const QString technician = QString::fromLatin1(seed::kTechnicianId);
    for (const auto &entry : backend.server.data().business().services) {
        if (entry.accountId == technician && entry.taskId.startsWith(u"2000"))
            ids.append(entry.taskId);
    }
    return ids;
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
    void startsWithoutTheBackendKeepEveryEntry();
    void tokenOfAnOlderVersionWithoutAccountCopy();
};

void TestDashboardEndToEnd::queuedOfflineAndSentOnceTheBackendIsBack() {
    test::ApiBackend backend;
    app::Platform::install(backend.hub.appSide());

    {
        AppWindow first(backend.api, [] { return app::createScreen(app::Screen::LoginLanding); });
        signInThroughTheCodeStep(backend, first);
        if (QTest::currentTestFailed())
            return;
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
    recordJob(app, dashboard, QStringLiteral("123456789012"), [&backend] {
        backend.server.stopListening();
        QVERIFY(!backend.server.isListening());
    });
    if (QTest::currentTestFailed())
        return;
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

// A day without network: the technician signs in, records a job offline,
// starts the program again still offline, sees it waiting, records another,
// and both arrive once, in order, at the first start with the backend.
void TestDashboardEndToEnd::startsWithoutTheBackendKeepEveryEntry() {
    test::ApiBackend backend;
    app::Platform::install(backend.hub.appSide());
    const QString first = QStringLiteral("200000000001");
    const QString second = QStringLiteral("200000000002");

    // --- Signed in; the first job is queued while the backend is gone.
    {
        AppWindow run(backend.api, [] { return app::createScreen(app::Screen::LoginLanding); });
        signInThroughTheCodeStep(backend, run);
        if (QTest::currentTestFailed())
            return;
        auto *shell = run.find<app::MainShell>(QStringLiteral("mainShell"));
        QPointer<app::DashboardScreen> dashboard = qobject_cast<app::DashboardScreen *>(shell->currentPage());
        QVERIFY(dashboard);
        recordJob(run, dashboard, first, [&backend] { backend.server.stopListening(); });
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(dashboard->state()->data().sync.queuedCount, 1);
        QCOMPARE(queuedTaskIds(backend), QStringList{first});
        QVERIFY(backend.secureStorage.values.contains(QStringLiteral("current_account")));
    }

    // --- Started again without the backend: the main shell, the kept
    // account's entry in the banner at once, and the start's run fails.
    {
        Start start(backend);
        QTRY_VERIFY(start.dashboard());
        QPointer<app::DashboardScreen> dashboard = start.dashboard();
        QVERIFY(!start.api.currentAccount().value()); // fetchMe failed
        QCOMPARE(start.api.keptAccount().value()->id, QString::fromLatin1(seed::kTechnicianId));
        QTRY_VERIFY(dashboard->state()->data().sync.syncFailed && !dashboard->state()->data().sync.syncing);
        QCOMPARE(dashboard->state()->data().sync.queuedCount, 1);
        QCOMPARE(dashboard->state()->data().sync.syncTotal, 1);
        QCOMPARE(bannerText(dashboard, "syncBannerTitle"), QStringLiteral("Versand unterbrochen"));
        auto *retry = dashboard->findChild<QPushButton *>(QStringLiteral("syncBannerButton"));
        QVERIFY(retry && retry->isVisibleTo(dashboard));
        QCOMPARE(retry->text(), QStringLiteral("Wiederholen"));

        // --- The second job, still offline, joins it.
        recordJob(*start.window, dashboard, second);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(dashboard->state()->data().sync.queuedCount, 2);
        QCOMPARE(queuedTaskIds(backend), (QStringList{first, second}));
        QTRY_VERIFY(!dashboard->state()->data().loading);
    }
    QVERIFY(heldTaskIds(backend).isEmpty());

    // --- Started with the backend back: the start's own run sends both.
    QVERIFY(backend.server.resumeListening());
    backend.server.clearRequests();
    {
        Start start(backend);
        QTRY_VERIFY(start.dashboard());
        QPointer<app::DashboardScreen> dashboard = start.dashboard();
        QTRY_COMPARE(heldTaskIds(backend), (QStringList{first, second}));
        QTRY_COMPARE(dashboard->state()->data().sync.queuedCount, 0);
        QVERIFY(!dashboard->state()->data().sync.syncFailed);
        QVERIFY(!backend.secureStorage.values.contains(QStringLiteral("sync_queue")));
        // Each went out once, under the stored token.
        const auto posted = backend.server.requestsTo(QStringLiteral("/services"));
        QCOMPARE(posted.size(), 2);
        const QByteArray bearer =
            "Bearer " + backend.secureStorage.values.value(QStringLiteral("access_token")).toUtf8();
        for (const auto &request : posted)
            QCOMPARE(request.header("Authorization"), bearer);
        // The reload after the run ends while the backend still answers.
        QTRY_COMPARE(backend.server.requestsTo(QStringLiteral("/dashboard")).size(), 2);
        test::await(start.api.fetchMe());
    }
    app::Platform::install(nullptr);
}

// An older version kept the token but no copy of the account: a start
// without the backend knows nobody, yet loses nothing; the first start that
// reaches the backend shows every entry and sends them.
void TestDashboardEndToEnd::tokenOfAnOlderVersionWithoutAccountCopy() {
    test::ApiBackend backend;
    app::Platform::install(backend.hub.appSide());
    backend.signInAs(QString::fromLatin1(seed::kTechnicianId));
    const QString earlier = QStringLiteral("200000000001");
    const QString offline = QStringLiteral("200000000002");
    // The older version's entry, its account named as that version did.
    app::QueuedServiceEntry entry{earlier, QStringLiteral("HW_ONT_1"), QString(), QString(), false};
    backend.secureStorage.values.insert(
        QStringLiteral("sync_queue"),
        app::encodeSyncQueue(
            {app::withSyncQueueAccount(app::syncQueueEntry(entry, QDateTime(QDate(2026, 3, 2), QTime(8, 0))),
                                       QString::fromLatin1(seed::kTechnicianId))}));
    // The catalogue copy of that version, so the form works offline.
    backend.secureStorage.values.insert(
        QStringLiteral("service_catalog_cache"),
        QString::fromUtf8(test::await(backend.api.fetchServiceCatalog()).copy()));
    backend.server.stopListening();

    {
        Start start(backend);
        QTRY_VERIFY(start.dashboard());
        QPointer<app::DashboardScreen> dashboard = start.dashboard();
        QVERIFY(!start.api.keptAccount().value());
        QTRY_VERIFY(!dashboard->state()->data().loading);
        QCOMPARE(dashboard->state()->data().sync.queuedCount, 0);
        recordJob(*start.window, dashboard, offline);
        if (QTest::currentTestFailed())
            return;
        const QList<QCborMap> queued =
            app::decodeSyncQueue(backend.secureStorage.values.value(QStringLiteral("sync_queue")));
        QCOMPARE(queuedTaskIds(backend), (QStringList{earlier, offline}));
        QVERIFY(!app::syncQueueEntryAccount(queued.last())); // whose, the first fetchMe tells
    }

    QVERIFY(backend.server.resumeListening());
    backend.server.clearRequests();
    {
        Start start(backend);
        QTRY_VERIFY(start.dashboard());
        QPointer<app::DashboardScreen> dashboard = start.dashboard();
        QTRY_VERIFY(backend.secureStorage.values.contains(QStringLiteral("current_account")));
        QTRY_COMPARE(heldTaskIds(backend), (QStringList{earlier, offline}));
        QTRY_COMPARE(dashboard->state()->data().sync.queuedCount, 0);
        QCOMPARE(backend.server.requestsTo(QStringLiteral("/services")).size(), 2);
        QTRY_COMPARE(backend.server.requestsTo(QStringLiteral("/dashboard")).size(), 2);
        test::await(start.api.fetchMe());
    }
    app::Platform::install(nullptr);
}

QTEST_MAIN(TestDashboardEndToEnd)
#include "tst_dashboard_end_to_end.moc"
