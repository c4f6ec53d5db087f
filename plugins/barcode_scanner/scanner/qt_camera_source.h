/*
 * Declares the FrameSource that drives the system's cameras through Qt Multimedia, using a capture
 * session, a video sink and the camera object it currently owns. It also keeps the latest video
 * frame next to a flag for a queued conversion.
 */
#pragma once

#include "plugins/barcode_scanner/scanner/frame_source.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace quorvel::plugins::barcode_scanner {

// The system's cameras through Qt Multimedia.
class QtCameraSource final : public FrameSource {
    Q_OBJECT
public:
    explicit QtCameraSource(QObject *parent = nullptr);
    ~QtCameraSource() override;

    QList<CameraDescription> cameras() const override;
    void start(const QByteArray &cameraId) override;
    void stop() override;
    bool isActive() const override;

    bool isTorchSupported() const override;
    bool isTorchOn() const override;
    void setTorchOn(bool on) override;
    float minimumZoomFactor() const override;
    float maximumZoomFactor() const override;
    float zoomFactor() const override;
    void setZoomFactor(float factor) override;

private:
    void takeFrame(const QVideoFrame &frame);
    void convertLatest();

    // The session and the sink are declared before m_camera, so the camera is destroyed first,
    // while the session and the sink still exist.
    QMediaCaptureSession m_capture;
    QVideoSink m_sink;
    // Owned alone by this object and may be null, so every camera call depends on it being set.
    std::unique_ptr<QCamera> m_camera;
    QVideoFrame m_latest;
    bool m_conversionQueued = false;
};

} // namespace quorvel::plugins::barcode_scanner
