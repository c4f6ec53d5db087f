#include "plugins/url_launcher/url_launcher_plugin.h"

#include "plugins/url_launcher/url_launcher_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

namespace quorvel::plugins {

void registerUrlLauncherPlugin(engine::PluginRegistrar *registrar)
{
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(url_launcher::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &, const engine::MethodResult &result) {
        result.notImplemented();
    });
}

} // namespace quorvel::plugins
