/*
 * Registers both halves of push messaging that work without a push service. On the method channel,
 * "getInitialMessage" answers null, the four calls that need the service fail with the
 * not-initialized code, and any other method answers not implemented. The foreground event channel
 * accepts listeners but never keeps their sink, so it cannot deliver an event.
 */
#include "plugins/push_messaging/push_messaging_plugin.h"

#include "plugins/common/channel_codes.h"
#include "plugins/push_messaging/push_messaging_channel.h"

#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

#include <QStringList>

namespace quorvel::plugins {

namespace pm = push_messaging;

void registerPushMessagingPlugin(engine::PluginRegistrar *registrar) {
    // This machine has no push service: nothing is ever delivered, and what
    // needs the service says that it is not initialised.
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(pm::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &call, const engine::MethodResult &result) {
        // Built once and reused; these four calls are exactly the ones answered with the
        // not-initialised error.
        static const QStringList needService{
            QString::fromLatin1(pm::kRequestPermission), QString::fromLatin1(pm::kGetNotificationSettings),
            QString::fromLatin1(pm::kGetToken), QString::fromLatin1(pm::kDeleteToken)};
        if (call.method == QLatin1String(pm::kGetInitialMessage))
            result.success(QCborValue(nullptr));
        else if (needService.contains(call.method))
            result.error(QString::fromLatin1(kPushNotInitialized),
                         QString::fromLatin1(kPushNotInitializedMessage));
        else
            result.notImplemented();
    });

    engine::EventChannel foreground(registrar->messenger(), QString::fromLatin1(pm::kForegroundChannel));
    // The listen handler drops the sink and returns an empty optional, meaning no stream error.
    // The cancel handler is left empty, since there is nothing to stop.
    foreground.setStreamHandler(
        {[](const QCborValue &, const engine::EventSink &) { return std::optional<engine::StreamError>(); },
         {}});
}

} // namespace quorvel::plugins
