/*
 * Serves the display query channel from QGuiApplication's screens. Each call reads the screen list
 * and the primary screen again, then answers with the cursor position or with display maps built
 * by describe. When no screen is there, it answers with a display-error instead. Qt's integer
 * positions and sizes go out as reals.
 */
#include "plugins/display_query/display_query_plugin.h"

#include "plugins/display_query/display_query_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

#include <QCborArray>
#include <QCborMap>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace quorvel::plugins {

namespace {

namespace dq = display_query;

QString key(const char *name) {
    return QString::fromLatin1(name);
}

QCborMap point(const QPoint &p) {
    return {{key(dq::kKeyX), double(p.x())}, {key(dq::kKeyY), double(p.y())}};
}

QCborMap size(const QSize &s) {
    return {{key(dq::kKeyWidth), double(s.width())}, {key(dq::kKeyHeight), double(s.height())}};
}

QCborMap describe(const QScreen *screen) {
    // Manufacturer and model are joined by a space and trimmed. When both are empty, the name
    // falls back to the screen's system name, which also serves as the id.
    const QString model = QString(screen->manufacturer() + QLatin1Char(' ') + screen->model()).trimmed();
    const QRect whole = screen->geometry();
    const QRect visible = screen->availableGeometry();
    return {
        {key(dq::kKeyId), screen->name()},
        {key(dq::kKeyName), model.isEmpty() ? screen->name() : model},
        {key(dq::kKeySize), size(whole.size())},
        {key(dq::kKeyPosition), point(whole.topLeft())},
        {key(dq::kKeyVisiblePosition), point(visible.topLeft())},
        {key(dq::kKeyVisibleSize), size(visible.size())},
        {key(dq::kKeyScaleFactor), screen->devicePixelRatio()},
    };
}

void fail(const engine::MethodResult &result, const char *message) {
    result.error(key(dq::kDisplayError), QString::fromLatin1(message));
}

} // namespace

void registerDisplayQueryPlugin(engine::PluginRegistrar *registrar) {
    engine::MethodChannel channel(registrar->messenger(), key(dq::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &call, const engine::MethodResult &result) {
        // Without a screen there is no pointer position and no display.
        const QList<QScreen *> screens = QGuiApplication::screens();
        QScreen *primary = QGuiApplication::primaryScreen();
        if (call.method == QLatin1String(dq::kGetCursorScreenPoint)) {
            if (!primary)
                fail(result, dq::kCursorPointFailed);
            else
                result.success(point(QCursor::pos(primary)));
        } else if (call.method == QLatin1String(dq::kGetAllDisplays)) {
            if (screens.isEmpty()) {
                fail(result, dq::kAllDisplaysFailed);
                // Returns early so that no second answer is sent.
                return;
            }
            QCborArray displays;
            // The displays keep the order of QGuiApplication::screens().
            for (const QScreen *screen : screens)
                displays.append(describe(screen));
            result.success(displays);
        } else if (call.method == QLatin1String(dq::kGetPrimaryDisplay)) {
            if (!primary)
                fail(result, dq::kPrimaryDisplayFailed);
            else
                result.success(describe(primary));
        } else {
            result.notImplemented();
        }
    });
}

} // namespace quorvel::plugins
