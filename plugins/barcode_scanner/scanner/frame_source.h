#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

namespace quorvel::plugins::barcode_scanner {

enum class CameraFacing { Unknown, Back, Front };

struct CameraDescription {
    QByteArray id;
    QString name;
    CameraFacing facing = CameraFacing::Unknown;
    bool isDefault = false;
};

// Where the pictures come from: the system's cameras in the product, a fake
// that feeds images in tests. Everything is reported on the event loop.
class FrameSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<CameraDescription> cameras() const = 0;

    // Asks the camera to run. The answer is `activeChanged(true)` or `failed`,
    // either of which may already be emitted before this returns.
    virtual void start(const QByteArray &cameraId) = 0;
    // Releases the camera; emits nothing.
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

Q_SIGNALS:
    void activeChanged(bool active);
    void frameArrived(const QImage &frame);
    // The camera cannot run (refused, broken, unplugged).
    void failed(const QString &message);
};

// The camera to start with: the first one facing `preferred` when given and
// present, else the system's default, else the first. -1 when there is none.
int chooseCamera(const QList<CameraDescription> &cameras, CameraFacing preferred);

// The camera to switch to from `current`: the first one facing the other way
// when both facings are known, else the next in the list. -1 when there is no
// other camera. A `current` that is no longer listed gives the first one.
int nextCamera(const QList<CameraDescription> &cameras, int current);

} // namespace quorvel::plugins::barcode_scanner
