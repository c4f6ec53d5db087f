#pragma once

#include "plugins/barcode_scanner/scanner/camera_session.h"
#include "plugins/barcode_scanner/scanner/frame_source.h"

#include <QByteArrayList>
#include <QImage>
#include <QString>

#include <optional>

namespace quorvel::test {

// A camera for tests: the cameras, torch and zoom are what the test sets, and
// the pictures are the images it feeds.
class FakeFrameSource final : public plugins::barcode_scanner::FrameSource {
    Q_OBJECT
public:
    using CameraDescription = plugins::barcode_scanner::CameraDescription;

    QList<CameraDescription> cameraList;
    bool torchSupported = false;
    float minZoom = 1;
    float maxZoom = 1;
    // Set: start fails with this message at once.
    std::optional<QString> failStartWith;
    // Not null: start delivers this picture on the next turn of the event loop.
    QImage firstFrame;

    // What the session did.
    QByteArrayList startedIds;
    int stopCount = 0;
    bool torchOn = false;
    float zoom = 1;

    QList<CameraDescription> cameras() const override { return cameraList; }
    void start(const QByteArray &cameraId) override;
    void stop() override;
    bool isActive() const override { return m_active; }
    bool isTorchSupported() const override { return torchSupported; }
    bool isTorchOn() const override { return torchOn; }
    void setTorchOn(bool on) override { torchOn = on; }
    float minimumZoomFactor() const override { return minZoom; }
    float maximumZoomFactor() const override { return maxZoom; }
    float zoomFactor() const override { return zoom; }
    void setZoomFactor(float factor) override { zoom = factor; }

    // Delivers one picture now.
    void feed(const QImage &frame) { Q_EMIT frameArrived(frame); }
    // The camera breaks or is pulled out.
    void breakDown(const QString &message, bool unplug = false);
    // The camera stops by itself without a word.
    void endUnasked() {
        m_active = false;
        Q_EMIT activeChanged(false);
    }

private:
    bool m_active = false;
};

// A session's machinery of `source` (taken over) and the real decoder,
// linked in rather than loaded with the camera module.
plugins::barcode_scanner::CameraMachinery fakeMachinery(FakeFrameSource *source);

// Cameras for the tables: ids "back", "front", "usb" and so on.
plugins::barcode_scanner::CameraDescription
camera(const char *id, plugins::barcode_scanner::CameraFacing facing, bool isDefault = false);

} // namespace quorvel::test
