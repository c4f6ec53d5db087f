#include "plugins/push_messaging/push_messaging_plugin.h"

#include "plugins/push_messaging/push_messaging_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

namespace quorvel::plugins {

void registerPushMessagingPlugin(engine::PluginRegistrar *registrar)
{
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(push_messaging::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &, const engine::MethodResult &result) {
        result.notImplemented();
    });
}

} // namespace quorvel::plugins
