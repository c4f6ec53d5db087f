/*
 * Registers the push core channel. "initializeCore" always fails with the not-initialized code and
 * message from channel_codes, and any other method answers not implemented.
 */
#include "plugins/push_core/push_core_plugin.h"

#include "plugins/common/channel_codes.h"
#include "plugins/push_core/push_core_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

namespace quorvel::plugins {

void registerPushCorePlugin(engine::PluginRegistrar *registrar) {
    // No push service options ship with this build, so the service is
    // never configured.
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(push_core::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &call, const engine::MethodResult &result) {
        // The only method this channel knows is initializeCore.
        if (call.method != QLatin1String(push_core::kInitializeCore)) {
            result.notImplemented();
            return;
        }
        result.error(QString::fromLatin1(kPushNotInitialized),
                     QString::fromLatin1(kPushNotInitializedMessage));
    });
}

} // namespace quorvel::plugins
