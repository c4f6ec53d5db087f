// The permissions onboarding against a fake native half of the permission
// service on its real channel; push messaging answers as on this machine
// (not initialised), so notifications fall back to the permission service.

#include "app/core/platform/platform.h"
#include "app/settings/permissions_screen.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "plugins/push_messaging/push_messaging_channel.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"

#include <QCborMap>
#include <QPushButton>
#include <QtTest>

using namespace quorvel;
using namespace Qt::StringLiterals;
using app::Permission;
using app::PermissionsScreen;

namespace {

// The permission service's native half: statuses by permission name; a
// request answers with and stores `afterRequest` (when set). Requests can be
// held until released, or fail.
class FakePermissionService {
public:
    // Log entries are "method permission", or just the method when no permission is given. Opening
    // the app settings always succeeds. A request either fails, or stores its afterRequest status
    // and then waits if held. Otherwise it falls through and is answered like a status read.
    // Example: camera denied with afterRequest granted; "request camera" stores granted and
    // answers "granted".
    explicit FakePermissionService(engine::BinaryMessenger *native)
        : m_native(native) {
        channel().setMethodCallHandler(
            [this](const engine::MethodCall &call, const engine::MethodResult &result) {
                const QString permission = call.arguments.toMap().value(u"permission"_s).toString();
                calls << (permission.isEmpty() ? call.method : call.method + u' ' + permission);
                if (call.method == QLatin1String(app::permissions::kOpenAppSettings)) {
                    result.success(true);
                    return;
                }
                if (call.method == QLatin1String(app::permissions::kRequest)) {
                    // A failing request stores nothing, so a later status read still gives the old
                    // value.
                    if (failRequests) {
                        result.error(u"denied-by-test"_s, u"Anfrage abgelehnt"_s);
                        return;
                    }
                    if (afterRequest.contains(permission))
                        statuses[permission] = afterRequest.value(permission);
                    if (holdRequests) {
                        held.append(result);
                        return;
                    }
                }
                // This also fails requests that are neither held nor failed, because they reach
                // the same status answer.
                if (failStatus) {
                    result.error(u"broken"_s, u"Status nicht lesbar"_s);
                    return;
                }
                // A permission missing from the map reads as "denied".
                result.success(statuses.value(permission, u"denied"_s));
            });
    }
    // The handler captures this object, so it is removed before the object goes.
    ~FakePermissionService() { channel().setMethodCallHandler({}); }

    void releaseHeld() {
        // The list is copied and cleared before answering. A request sent while an answer is
        // handled, such as the camera following the notification, lands in the fresh list and
        // stays held.
        const QList<engine::MethodResult> pending = held;
        held.clear();
        for (const engine::MethodResult &result : pending)
            result.success(u"denied"_s);
    }

    QHash<QString, QString> statuses;
    QHash<QString, QString> afterRequest;
    bool holdRequests = false;
    bool failRequests = false;
    bool failStatus = false;
    QStringList calls;
    // Results of held requests, each waiting for releaseHeld.
    QList<engine::MethodResult> held;

private:
    engine::MethodChannel channel() const {
        return engine::MethodChannel(m_native, QString::fromLatin1(app::permissions::kChannel));
    }
    engine::BinaryMessenger *m_native;
};

// Push messaging as the runner registers it here: never initialised.
class UninitialisedPush {
public:
    // Every call is logged and answered with a not-initialised error, so the screen has to fall
    // back to the permission service.
    explicit UninitialisedPush(engine::BinaryMessenger *native)
        : m_native(native) {
        channel().setMethodCallHandler(
            [this](const engine::MethodCall &call, const engine::MethodResult &result) {
                calls << call.method;
                result.error(u"not-initialized"_s, u"Push messaging is not initialised."_s);
            });
    }
    ~UninitialisedPush() { channel().setMethodCallHandler({}); }
    QStringList calls;

private:
    engine::MethodChannel channel() const {
        return engine::MethodChannel(m_native, QString::fromLatin1(plugins::push_messaging::kChannel));
    }
    engine::BinaryMessenger *m_native;
};

// Members are built in order: the hub first, so both fake services can register on its native
// side. They are destroyed in reverse, with the window first.
struct Fixture {
    engine::MessageHub hub;
    FakePermissionService permissions{hub.nativeSide()};
    UninitialisedPush push{hub.nativeSide()};
    test::ShellWindow window{QSize(800, 900)};

    Fixture() { app::Platform::install(hub.appSide()); }
    // The screens are swapped for a plain widget and settled before the platform is uninstalled,
    // so no screen is still calling channels without one.
    ~Fixture() {
        window.navigator()->replaceAll(new QWidget);
        test::settle();
        app::Platform::install(nullptr);
    }

    // Shows the screen above nothing else; `next` is named "nextScreen".
    PermissionsScreen *show() {
        // The factory runs only when the screen moves on. Its widget's name is what onNext looks
        // for.
        auto *screen = new PermissionsScreen([] {
            auto *next = new QWidget;
            next->setObjectName(u"nextScreen"_s);
            return next;
        });
        window.show(screen);
        return screen;
    }

    bool onNext() const {
        const QWidget *page = window.navigator()->currentPage();
        return page && page->objectName() == u"nextScreen"_s;
    }
};

// Gives null when no tile has that name. tileEnd dereferences the result without checking.
QWidget *tile(PermissionsScreen *screen, const QString &permission) {
    return screen->findChild<QWidget *>(u"permissionTile_"_s + permission);
}

// What the end of a tile shows: "granted", "spinner" or "chevron".
QString tileEnd(PermissionsScreen *screen, const QString &permission) {
    // The checks run in a fixed order, so a tile holding more than one marker reports the first
    // found. With no marker the result is an empty string.
    QWidget *t = tile(screen, permission);
    if (t->findChild<QWidget *>(u"permissionTileGranted"_s))
        return u"granted"_s;
    if (t->findChild<QWidget *>(u"permissionTileSpinner"_s))
        return u"spinner"_s;
    if (t->findChild<QWidget *>(u"permissionTileChevron"_s))
        return u"chevron"_s;
    return QString();
}

QPushButton *mainButton(PermissionsScreen *screen) {
    return screen->findChild<QPushButton *>(u"permissionsMainButton"_s);
}

} // namespace

class TestPermissionsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void itemsInOrder();
    void desktopReportsPermissionsInPlace();
    void bothGrantedAtStartContinuesWithoutATap();
    void cameraDeniedRequestsOnlyTheCamera();
    void otherStatusesCountAsNotGranted_data();
    void otherStatusesCountAsNotGranted();
    void notificationRequestBusiesOnlyItsTile();
    void requestAllBusiesBothTiles();
    void failingRequestClearsBusy();
    void missingNativeHalfClearsBusy();
    void settingsButtonOpensTheAppSettings();
};

void TestPermissionsScreen::itemsInOrder() {
    // Read without a screen or channel, so both items keep their starting Denied status.
    const QList<app::PermissionItem> items = app::technicianPermissionItems();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].permission, Permission::Notification);
    QCOMPARE(items[0].title, u"Benachrichtigungen"_s);
    QCOMPARE(items[0].description, u"Für Updates zu Anträgen, Services und Nachrichten."_s);
    QCOMPARE(items[1].permission, Permission::Camera);
    QCOMPARE(items[1].title, u"Kamera"_s);
    QCOMPARE(items[1].description, u"Für Barcode-Scan und Foto-Uploads."_s);
    QCOMPARE(items[0].status, app::PermissionStatus::Denied);
    QCOMPARE(items[1].status, app::PermissionStatus::Denied);
}

void TestPermissionsScreen::desktopReportsPermissionsInPlace() {
    QVERIFY(test::await(app::technicianPermissionsInPlace()));
}

// With both granted, the screen continues without a tap. A depth of 1 means the next screen
// replaced it rather than being pushed above it.
void TestPermissionsScreen::bothGrantedAtStartContinuesWithoutATap() {
    Fixture f;
    f.permissions.statuses = {{u"notification"_s, u"granted"_s}, {u"camera"_s, u"granted"_s}};
    test::LogCapture logs;
    f.show();
    QTRY_VERIFY(f.onNext());
    QCOMPARE(f.window.navigator()->depth(), 1);
    // Push messaging was asked first and failed; the service answered.
    QVERIFY(f.push.calls.contains(QString::fromLatin1(plugins::push_messaging::kGetNotificationSettings)));
    // Exactly two status reads: the failed push call made the screen ask the permission service
    // for notifications too.
    QCOMPARE(f.permissions.calls, (QStringList{u"status notification"_s, u"status camera"_s}));
    // The platform set-up ran before the next screen came.
    QVERIFY(logs.anyContains(u"Falsche Platform"_s));
}

void TestPermissionsScreen::cameraDeniedRequestsOnlyTheCamera() {
    Fixture f;
    f.permissions.statuses = {{u"notification"_s, u"granted"_s}, {u"camera"_s, u"denied"_s}};
    f.permissions.afterRequest = {{u"camera"_s, u"granted"_s}};
    PermissionsScreen *screen = f.show();
    // Tiles are inspected only after both startup status reads have been answered.
    QTRY_COMPARE(f.permissions.calls.size(), 2);
    QTRY_COMPARE(tileEnd(screen, u"notification"_s), u"granted"_s);
    QCOMPARE(tileEnd(screen, u"camera"_s), u"chevron"_s);
    QVERIFY(!screen->allGranted());
    QCOMPARE(mainButton(screen)->text(), u"Alle Berechtigungen erteilen"_s);
    QVERIFY(screen->findChild<QPushButton *>(u"permissionsSettingsButton"_s)->isVisibleTo(screen));
    // Cleared so the checks after the tap see only the calls that tap caused.
    f.permissions.calls.clear();

    QTest::mouseClick(mainButton(screen), Qt::LeftButton);
    QTRY_VERIFY(f.onNext());
    // The main button requests only what is not granted, so notification is never requested. The
    // camera request answers "granted" from afterRequest, and the screen moves on.
    QVERIFY(!f.permissions.calls.contains(u"request notification"_s));
    QCOMPARE(f.permissions.calls.count(u"request camera"_s), 1);
}

void TestPermissionsScreen::otherStatusesCountAsNotGranted_data() {
    QTest::addColumn<QString>("status");
    // Every status other than "granted" must leave the camera not granted.
    QTest::newRow("permanently denied") << u"permanentlyDenied"_s;
    QTest::newRow("restricted") << u"restricted"_s;
    QTest::newRow("limited") << u"limited"_s;
}

void TestPermissionsScreen::otherStatusesCountAsNotGranted() {
    QFETCH(QString, status);
    Fixture f;
    f.permissions.statuses = {{u"notification"_s, u"granted"_s}, {u"camera"_s, status}};
    PermissionsScreen *screen = f.show();
    QTRY_COMPARE(f.permissions.calls.size(), 2);
    // Settling gives any automatic move to the next screen time to happen, so the check that it
    // did not is meaningful.
    test::settle();
    QVERIFY(!screen->allGranted());
    QVERIFY(!f.onNext());
    QCOMPARE(tileEnd(screen, u"camera"_s), u"chevron"_s);
    QCOMPARE(mainButton(screen)->text(), u"Alle Berechtigungen erteilen"_s);
}

void TestPermissionsScreen::notificationRequestBusiesOnlyItsTile() {
    Fixture f;
    // Both statuses default to "denied" here, and requests wait until released.
    f.permissions.holdRequests = true;
    PermissionsScreen *screen = f.show();
    QTRY_COMPARE(f.permissions.calls.size(), 2);
    f.permissions.calls.clear();

    QTest::mouseClick(tile(screen, u"notification"_s), Qt::LeftButton);
    // One held request means the notification request is in flight but unanswered.
    QTRY_COMPARE(f.permissions.held.size(), 1);
    QVERIFY(screen->isNotificationRequestRunning());
    // A single tile's request sets only its own flag, not the screen-wide busy state.
    QVERIFY(!screen->isBusy());
    QCOMPARE(tileEnd(screen, u"notification"_s), u"spinner"_s);
    QCOMPARE(tileEnd(screen, u"camera"_s), u"chevron"_s);
    // Push messaging was tried before the service.
    QVERIFY(f.push.calls.contains(QString::fromLatin1(plugins::push_messaging::kRequestPermission)));

    // A busy tile does not react; the other one does.
    QTest::mouseClick(tile(screen, u"notification"_s), Qt::LeftButton);
    // Space on the busy tile is ignored as well as a click.
    QTest::keyClick(tile(screen, u"notification"_s), Qt::Key_Space);
    test::settle();
    QCOMPARE(f.permissions.calls, QStringList{u"request notification"_s});
    // The camera tile still starts its own request while notification's waits, so two requests are
    // held at once.
    QTest::keyClick(tile(screen, u"camera"_s), Qt::Key_Space);
    QTRY_COMPARE(f.permissions.held.size(), 2);
    QCOMPARE(f.permissions.calls, (QStringList{u"request notification"_s, u"request camera"_s}));

    f.permissions.releaseHeld();
    QTRY_VERIFY(!screen->isNotificationRequestRunning());
    QTRY_COMPARE(tileEnd(screen, u"notification"_s), u"chevron"_s);
    // Each tile's request is followed by a fresh reading of both statuses.
    QTRY_COMPARE(f.permissions.calls.count(u"status camera"_s), 2);
}

void TestPermissionsScreen::requestAllBusiesBothTiles() {
    Fixture f;
    f.permissions.holdRequests = true;
    PermissionsScreen *screen = f.show();
    QTRY_COMPARE(f.permissions.calls.size(), 2);
    QTest::mouseClick(mainButton(screen), Qt::LeftButton);
    // Requesting all permissions asks one at a time: only the notification request is held, and
    // camera waits for its answer.
    QTRY_COMPARE(f.permissions.held.size(), 1);
    QVERIFY(screen->isBusy());
    QCOMPARE(tileEnd(screen, u"notification"_s), u"spinner"_s);
    QCOMPARE(tileEnd(screen, u"camera"_s), u"spinner"_s);
    // The main button stays disabled while the requests run.
    QVERIFY(!mainButton(screen)->isEnabled());
    // Neither tile reacts while all are asked for.
    const int calls = int(f.permissions.calls.size());
    QTest::mouseClick(tile(screen, u"camera"_s), Qt::LeftButton);
    test::settle();
    QCOMPARE(f.permissions.calls.size(), calls);

    f.permissions.releaseHeld(); // notification answered; the camera follows
    // Releasing notification lets the camera request go out and be held in turn, and the screen
    // stays busy.
    QTRY_COMPARE(f.permissions.held.size(), 1);
    QVERIFY(screen->isBusy());
    QCOMPARE(f.permissions.calls.last(), u"request camera"_s);
    f.permissions.releaseHeld();
    QTRY_VERIFY(!screen->isBusy());
    QVERIFY(mainButton(screen)->isEnabled());
    QCOMPARE(tileEnd(screen, u"camera"_s), u"chevron"_s);
}

void TestPermissionsScreen::failingRequestClearsBusy() {
    Fixture f;
    // Camera is missing from the map and reads "denied", so requesting all asks only for the
    // camera, and that request fails.
    f.permissions.statuses = {{u"notification"_s, u"granted"_s}};
    f.permissions.failRequests = true;
    PermissionsScreen *screen = f.show();
    QTRY_COMPARE(f.permissions.calls.size(), 2);
    QTRY_COMPARE(tileEnd(screen, u"notification"_s), u"granted"_s);

    QTest::mouseClick(mainButton(screen), Qt::LeftButton);
    QTRY_VERIFY(f.permissions.calls.contains(u"request camera"_s));
    QTRY_VERIFY(!screen->isBusy());
    QVERIFY(mainButton(screen)->isEnabled());
    // The statuses keep their last values.
    QCOMPARE(tileEnd(screen, u"notification"_s), u"granted"_s);
    QCOMPARE(tileEnd(screen, u"camera"_s), u"chevron"_s);

    // The tile's own request fails the same way and leaves it usable.
    f.permissions.statuses.clear();
    f.permissions.calls.clear();
    test::await(screen->refreshPermissionStatuses());
    QTest::mouseClick(tile(screen, u"notification"_s), Qt::LeftButton);
    QTRY_VERIFY(f.permissions.calls.contains(u"request notification"_s));
    QTRY_VERIFY(!screen->isNotificationRequestRunning());
    // The failed request leaves the tile showing the chevron, not the granted marker.
    QCOMPARE(tileEnd(screen, u"notification"_s), u"chevron"_s);
}

void TestPermissionsScreen::missingNativeHalfClearsBusy() {
    // No native half at all, as on this desktop: every call fails.
    test::ShellWindow window(QSize(800, 900));
    // No handler is registered on this hub, so every channel call fails.
    engine::MessageHub hub;
    app::Platform::install(hub.appSide());
    auto *screen = new PermissionsScreen([] { return new QWidget; });
    window.show(screen);
    // A single request rejects when the call fails, and the tile's running flag is still cleared.
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             test::await(screen->requestOnePermission(Permission::Notification)));
    QVERIFY(!screen->isNotificationRequestRunning());
    QTest::mouseClick(mainButton(screen), Qt::LeftButton);
    QTRY_VERIFY(!screen->isBusy());
    QVERIFY(mainButton(screen)->isEnabled());
    QVERIFY(!screen->allGranted());
    // Same teardown as Fixture: screens are dropped before the platform is uninstalled.
    window.navigator()->replaceAll(new QWidget);
    test::settle();
    app::Platform::install(nullptr);
}

void TestPermissionsScreen::settingsButtonOpensTheAppSettings() {
    Fixture f;
    PermissionsScreen *screen = f.show();
    QTRY_COMPARE(f.permissions.calls.size(), 2);
    // The settings button sends the open-app-settings call to the permission service.
    QTest::mouseClick(screen->findChild<QPushButton *>(u"permissionsSettingsButton"_s), Qt::LeftButton);
    QTRY_VERIFY(f.permissions.calls.contains(QString::fromLatin1(app::permissions::kOpenAppSettings)));
    // Coming back does not read the statuses again by itself.
    test::settle();
    // The single camera read is the one from startup, so returning from settings triggers no new
    // status read by itself.
    QCOMPARE(f.permissions.calls.count(u"status camera"_s), 1);
}

QTEST_MAIN(TestPermissionsScreen)
#include "tst_permissions_screen.moc"
