/*
 * One handler serves both "canLaunch" and "launch". Both read the url argument, parse it strictly
 * and check it with canLaunch. "launch" then opens the URL with QDesktopServices and returns the
 * result of that call, while "canLaunch" simply returns true. A URL that fails the check answers
 * false rather than an error.
 */
#include "plugins/url_launcher/url_launcher_plugin.h"

#include "plugins/common/call_args.h"
#include "plugins/common/channel_codes.h"
#include "plugins/url_launcher/url_launcher_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace quorvel::plugins {

namespace {

// A URL must be valid and absolute. A local file must also exist: "file" with a missing path gives
// false, and a relative "docs/a.pdf" gives false.
bool canLaunch(const QUrl &url) {
    if (!url.isValid() || url.isRelative())
        return false;
    if (url.isLocalFile())
        return QFileInfo::exists(url.toLocalFile());
    return true;
}

} // namespace

void registerUrlLauncherPlugin(engine::PluginRegistrar *registrar) {
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(url_launcher::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &call, const engine::MethodResult &result) {
        const bool launch = call.method == QLatin1String(url_launcher::kLaunch);
        if (!launch && call.method != QLatin1String(url_launcher::kCanLaunch)) {
            result.notImplemented();
            return;
        }
        CallArgs args(call.arguments);
        const std::optional<QString> text = args.text(QString::fromLatin1(url_launcher::kArgUrl));
        // A missing url, a non-text url, or args that report themselves invalid give bad-args
        // rather than false.
        if (!text || !args.valid()) {
            result.error(QString::fromLatin1(kBadArguments), QStringLiteral("url must be a text."));
            return;
        }
        // In strict mode, a malformed URL text leaves the QUrl invalid, so canLaunch turns it down
        // instead of Qt repairing it.
        const QUrl url(*text, QUrl::StrictMode);
        if (!canLaunch(url)) {
            result.success(false);
            return;
        }
        result.success(launch ? QDesktopServices::openUrl(url) : true);
    });
}

} // namespace quorvel::plugins
