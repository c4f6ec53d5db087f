#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace quorvel::plugins::barcode_scanner {

enum class CameraFacing { Unknown, Back, Front };

struct CameraDescription {
    QByteArray id;
    QString name;
    CameraFacing facing = CameraFacing::Unknown;
    bool isDefault = false;
};

// The calls that drive a camera. FrameSource adds the session's signals to
// them; the camera module implements them without any QObject of ours, so
// nothing but these plain calls crosses from the module into the program.
class CameraDriver {
public:
    virtual ~CameraDriver() = default;

    virtual QList<CameraDescription> cameras() const = 0;

    // Asks the camera to run. The answer is "active" or "failed", either of
    // which may already be reported before this returns.
    virtual void start(const QByteArray &cameraId) = 0;
    // Releases the camera; reports nothing.
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // Valid while the camera runs.
    virtual bool isTorchSupported() const = 0;
    virtual bool isTorchOn() const = 0;
    virtual void setTorchOn(bool on) = 0;
    virtual float minimumZoomFactor() const = 0;
    virtual float maximumZoomFactor() const = 0;
    virtual float zoomFactor() const = 0;
    virtual void setZoomFactor(float factor) = 0;
};

// What a driver of the camera module reports, always on the event loop.
class CameraListener {
public:
    virtual void cameraActiveChanged(bool active) = 0;
    virtual void cameraFrameArrived(const QImage &frame) = 0;
    // The camera cannot run (refused, broken, unplugged).
    virtual void cameraFailed(const QString &message) = 0;

protected:
    ~CameraListener() = default;
};

} // namespace quorvel::plugins::barcode_scanner
