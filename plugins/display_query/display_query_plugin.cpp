#include "plugins/display_query/display_query_plugin.h"

#include "plugins/display_query/display_query_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

namespace quorvel::plugins {

void registerDisplayQueryPlugin(engine::PluginRegistrar *registrar)
{
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(display_query::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &, const engine::MethodResult &result) {
        result.notImplemented();
    });
}

} // namespace quorvel::plugins
