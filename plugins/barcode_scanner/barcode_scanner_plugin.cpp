#include "plugins/barcode_scanner/barcode_scanner_plugin.h"

#include "plugins/barcode_scanner/barcode_scanner_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

namespace quorvel::plugins {

void registerBarcodeScannerPlugin(engine::PluginRegistrar *registrar)
{
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(barcode_scanner::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &, const engine::MethodResult &result) {
        result.notImplemented();
    });
}

} // namespace quorvel::plugins
