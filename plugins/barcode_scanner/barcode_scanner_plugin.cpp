#include "plugins/barcode_scanner/barcode_scanner_plugin.h"

#include "plugins/barcode_scanner/barcode_scanner_channel.h"

#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

#include <QStringList>

namespace quorvel::plugins {

namespace bs = barcode_scanner;

void registerBarcodeScannerPlugin(engine::PluginRegistrar *registrar)
{
    // No camera path yet: every camera operation reports that there is no
    // camera, and the detection stream stays silent.
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(bs::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &call, const engine::MethodResult &result) {
        static const QStringList known{
            QString::fromLatin1(bs::kStart),        QString::fromLatin1(bs::kUpdateScanWindow),
            QString::fromLatin1(bs::kStop),         QString::fromLatin1(bs::kToggleTorch),
            QString::fromLatin1(bs::kSwitchCamera), QString::fromLatin1(bs::kSetZoomScale)};
        if (!known.contains(call.method)) {
            result.notImplemented();
            return;
        }
        result.error(QString::fromLatin1(bs::kNoCamera), QString::fromUtf8(bs::kNoCameraMessage));
    });

    engine::EventChannel detections(registrar->messenger(), QString::fromLatin1(bs::kDetectionsChannel));
    detections.setStreamHandler(
        {[](const QCborValue &, const engine::EventSink &) { return std::optional<engine::StreamError>(); }, {}});
}

} // namespace quorvel::plugins
