/*
 * Declares the Qt Multimedia implementation of CameraDriver, which reports activity, failures and
 * converted frames to the listener given at construction.
 */
#pragma once

#include "plugins/barcode_scanner/scanner/camera_driver.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace quorvel::plugins::barcode_scanner {

// The system's cameras through Qt Multimedia. A QObject only to queue the
// sink's frames onto the event loop.
class QtCameraSource final : public QObject, public CameraDriver {
public:
    explicit QtCameraSource(CameraListener *listener);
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

    // Not owned here; camera signals and frame conversion call into it, so it must outlive the
    // running camera.
    CameraListener *m_listener;
    QMediaCaptureSession m_capture;
    QVideoSink m_sink;
    // Null while stopped; each torch and zoom accessor checks it.
    std::unique_ptr<QCamera> m_camera;
    QVideoFrame m_latest;
    // Set while a convertLatest call is queued, so at most one is pending.
    bool m_conversionQueued = false;
};

} // namespace quorvel::plugins::barcode_scanner
