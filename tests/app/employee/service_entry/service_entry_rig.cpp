/*
 * ServiceEntryRig builds the surroundings for service-entry screen tests: the backend's message
 * hub is installed as the platform, a technician is signed in, and a window 800 x 900 is shown.
 * Camera-permission answers come from a handler on the native side of the permissions channel, and
 * the destructor removes that handler before uninstalling the platform. Opening pushes a fresh
 * screen onto the window's navigator and records the value it is popped with. The remaining
 * helpers read the current snack bar, the sync queue kept in secure storage, and the bodies the
 * dev server recorded for POST /services.
 */
#include "tests/app/employee/service_entry/service_entry_rig.h"

#include "app/core/platform/permission_service.h"
#include "app/core/platform/platform.h"
#include "app/core/queue/sync_queue_form.h"
#include "devserver/dev_data.h"
#include "engine/method_channel.h"
#include "toolkit/navigation/navigator.h"

#include <QCborValue>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace quorvel::test {

namespace {
QString permissionsChannel() {
    return QString::fromLatin1(app::permissions::kChannel);
}
} // namespace

ServiceEntryRig::ServiceEntryRig()
    : window(QSize(800, 900), backend.api) {
    app::Platform::install(backend.hub.appSide());
    backend.signInAs(QString::fromLatin1(devserver::seed::kTechnicianId));
    // As the auth wrapper leaves it: the signed-in account is known.
    app::Account account;
    account.id = QString::fromLatin1(devserver::seed::kTechnicianId);
    backend.api.currentAccount().set(account);
    backend.api.keptAccount().set(account);
    // The clipboard is cleared so text copied in an earlier test cannot show up in this one.
    QGuiApplication::clipboard()->clear();
    window.show(new QWidget);
}

ServiceEntryRig::~ServiceEntryRig() {
    setCameraPermission(std::nullopt);
    app::Platform::install(nullptr);
}

// nullopt removes the handler. Otherwise openAppSettings is counted and answered with true, and
// every other permission method is answered with the given status string.
void ServiceEntryRig::setCameraPermission(std::optional<QString> status) {
    engine::MethodChannel channel(backend.hub.nativeSide(), permissionsChannel());
    if (!status) {
        channel.setMethodCallHandler({});
        return;
    }
    channel.setMethodCallHandler(
        [this, answer = *status](const engine::MethodCall &call, const engine::MethodResult &reply) {
            if (call.method == QLatin1String(app::permissions::kOpenAppSettings)) {
                ++m_openSettings;
                reply.success(true);
            } else {
                reply.success(answer);
            }
        });
}

app::ServiceEntryScreen *ServiceEntryRig::openUnsettled() {
    screen = new app::ServiceEntryScreen(backend.api);
    // The result is reset so that a value from a previously opened screen cannot be mistaken for
    // this one's; the push callback stores whatever the screen is popped with.
    result.reset();
    window.navigator()->push(screen, [this](const QVariant &value) { result = value; });
    return screen;
}

app::ServiceEntryScreen *ServiceEntryRig::open() {
    openUnsettled();
    settle();
    return screen;
}

app::ServiceEntryScreen *ServiceEntryRig::openLoaded() {
    open();
    // qWaitFor polls until the screen exists and is no longer busy, within QTest's default
    // timeout. If that never happens, nullptr is returned instead of a half-loaded screen.
    if (!QTest::qWaitFor([this]() { return screen && !screen->isBusy(); }))
        return nullptr;
    return screen;
}

QString ServiceEntryRig::snackBarText() const {
    const toolkit::SnackBar *bar = window.navigator()->snackBars()->current();
    // With no snack bar showing, these helpers give an empty string, an invalid colour or 0.
    return bar ? bar->text() : QString();
}

QColor ServiceEntryRig::snackBarBackground() const {
    const toolkit::SnackBar *bar = window.navigator()->snackBars()->current();
    return bar ? bar->background() : QColor();
}

int ServiceEntryRig::snackBarDuration() const {
    const toolkit::SnackBar *bar = window.navigator()->snackBars()->current();
    return bar ? bar->durationMs() : 0;
}

void ServiceEntryRig::dismissSnackBar() {
    window.navigator()->snackBars()->clear();
    settle();
}

QList<QCborMap> ServiceEntryRig::storedQueue() const {
    // Without the sync-queue key in secure storage the queue counts as empty.
    const auto found = backend.secureStorage.values.constFind(QString(app::kSyncQueueKey));
    if (found == backend.secureStorage.values.cend())
        return {};
    return app::decodeSyncQueue(found.value());
}

QList<QCborMap> ServiceEntryRig::sentEntries() const {
    QList<QCborMap> bodies;
    for (const devserver::RecordedRequest &request : backend.server.requestsTo(QStringLiteral("/services"))) {
        // Only POST bodies count. Each is read as a JSON object and converted to a CBOR map, so a
        // body that is not an object gives an empty map.
        if (request.method == "POST")
            bodies.append(QCborValue::fromJsonValue(QJsonDocument::fromJson(request.body).object()).toMap());
    }
    return bodies;
}

} // namespace quorvel::test
