#pragma once

#include "plugins/barcode_scanner/scanner/camera_driver.h"

#include <QObject>

namespace quorvel::plugins::barcode_scanner {

// Where the pictures come from: the camera module's driver in the product, a
// fake that feeds images in tests. Everything is reported on the event loop.
class FrameSource : public QObject, public CameraDriver {
    Q_OBJECT
public:
    using QObject::QObject;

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
