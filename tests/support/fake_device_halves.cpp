/*
 * Installs fake native handlers for the permission, image-picker and URL-launcher channels on the
 * given messenger. Each records what it is asked and answers from public fields that a test sets
 * beforehand. Each constructor registers a lambda that captures this. Each destructor puts an
 * empty handler on the same channel, so no later call reaches a destroyed fake. The messenger must
 * therefore outlive every fake built on it.
 */
#include "tests/support/fake_device_halves.h"

#include "app/core/platform/image_picker.h"
#include "app/core/platform/permission_service.h"
#include "engine/method_channel.h"
#include "plugins/url_launcher/url_launcher_channel.h"

#include <QCborMap>
#include <QFileInfo>

namespace quorvel::test {

namespace {

// The MethodChannel is a temporary that only reaches the messenger's handler for this name; the
// empty handler takes the place of the fake's lambda.
void clearHandler(engine::BinaryMessenger *native, const char *channel) {
    engine::MethodChannel(native, QString::fromLatin1(channel)).setMethodCallHandler({});
}

} // namespace

FakePermissionService::FakePermissionService(engine::BinaryMessenger *nativeSide)
    : m_native(nativeSide) {
    engine::MethodChannel(nativeSide, QString::fromLatin1(app::permissions::kChannel))
        .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
            const QString permission =
                call.arguments.toMap().value(QLatin1String(app::permissions::kArgPermission)).toString();
            // Recorded as the method name, a space and the permission argument; a missing argument
            // leaves the text ending in that space.
            calls.append(call.method + u' ' + permission);
            // Request and status both answer with the same text from answer, so one field sets the
            // status for both; any other method gets notImplemented.
            if (call.method == QLatin1String(app::permissions::kRequest) ||
                call.method == QLatin1String(app::permissions::kStatus))
                result.success(answer);
            else
                result.notImplemented();
        });
}

FakePermissionService::~FakePermissionService() {
    clearHandler(m_native, app::permissions::kChannel);
}

FakeImagePicker::FakeImagePicker(engine::BinaryMessenger *nativeSide)
    : m_native(nativeSide) {
    engine::MethodChannel(nativeSide, QString::fromLatin1(app::image_picker::kChannel))
        .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
            if (call.method != QLatin1String(app::image_picker::kPickImage)) {
                result.notImplemented();
                return;
            }
            // The arguments are recorded before the outcome is chosen, so cancelled picks appear
            // in calls too.
            calls.append(call.arguments);
            // No path set stands for a cancelled pick: the reply is a CBOR null, not an error.
            if (!nextPath) {
                result.success(QCborValue(nullptr));
                return;
            }
            // The name is the path's last component, e.g. /tmp/a/photo.jpg gives photo.jpg;
            // QFileInfo only splits the path here, so the file need not exist.
            result.success(QCborMap{{QLatin1String("path"), *nextPath},
                                    {QLatin1String("name"), QFileInfo(*nextPath).fileName()}});
        });
}

FakeImagePicker::~FakeImagePicker() {
    clearHandler(m_native, app::image_picker::kChannel);
}

FakeUrlLauncher::FakeUrlLauncher(engine::BinaryMessenger *nativeSide)
    : m_native(nativeSide) {
    namespace ul = plugins::url_launcher;
    engine::MethodChannel(nativeSide, QString::fromLatin1(ul::kChannel))
        .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
            // The url argument is read for every method but recorded only for launch.
            const QString url = call.arguments.toMap().value(QLatin1String(ul::kArgUrl)).toString();
            if (call.method == QLatin1String(ul::kLaunch)) {
                launched.append(url);
                result.success(opens);
            } else if (call.method == QLatin1String(ul::kCanLaunch)) {
                // canLaunch always answers true; opens affects only launch.
                result.success(true);
            } else {
                result.notImplemented();
            }
        });
}

FakeUrlLauncher::~FakeUrlLauncher() {
    clearHandler(m_native, plugins::url_launcher::kChannel);
}

} // namespace quorvel::test
