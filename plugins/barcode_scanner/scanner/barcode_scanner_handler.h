#pragma once

#include "plugins/barcode_scanner/scanner/camera_session.h"
#include "plugins/barcode_scanner/scanner/frame_source.h"

#include "engine/codec.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quorvel::engine {
class BinaryMessenger;
class PluginRegistrar;
class TextureRegistry;
} // namespace quorvel::engine

namespace quorvel::plugins::barcode_scanner {

// The native half of the barcode scanner on its channels: method calls drive
// the camera session, detections and camera failures go to the event stream.
class BarcodeScannerHandler : public QObject {
    Q_OBJECT
public:
    BarcodeScannerHandler(engine::BinaryMessenger *messenger, engine::TextureRegistry *textures,
                          CameraMachinery machinery, QObject *parent = nullptr);
    // The machinery is made on the first start (see CameraSession).
    BarcodeScannerHandler(engine::BinaryMessenger *messenger, engine::TextureRegistry *textures,
                          CameraSession::MachineryFactory makeMachinery, QObject *parent = nullptr);
    ~BarcodeScannerHandler() override;

    CameraSession *session() const { return m_session; }

private:
    BarcodeScannerHandler(engine::BinaryMessenger *messenger, CameraSession *session, QObject *parent);
    void handleCall(const engine::MethodCall &call, const engine::MethodResult &result);

    CameraSession *m_session;
    engine::EventSink m_sink;
};

// Sets up the scanner with the system's cameras on the registrar's channels;
// the handler lives as long as the registrar's messenger. Nothing of the
// system's camera machinery is loaded before the first start, which opens
// the camera module beside the executable (or where it is installed).
void attachBarcodeScanner(engine::PluginRegistrar *registrar);

} // namespace quorvel::plugins::barcode_scanner
