#include "plugins/file_picker/file_picker_plugin.h"

#include "plugins/file_picker/file_picker_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

namespace quorvel::plugins {

void registerFilePickerPlugin(engine::PluginRegistrar *registrar)
{
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(file_picker::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &, const engine::MethodResult &result) {
        result.notImplemented();
    });
}

} // namespace quorvel::plugins
