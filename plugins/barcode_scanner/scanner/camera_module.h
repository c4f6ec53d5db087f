#pragma once

#include "plugins/barcode_scanner/scanner/camera_driver.h"
#include "plugins/barcode_scanner/scanner/detected_barcode.h"
#include "plugins/barcode_scanner/scanner/symbology.h"

#include <QImage>
#include <QList>
#include <QRect>

// What the camera module (quorvel_camera, opened at run time on the
// scanner's first start) hands the program: Qt Multimedia and ZXing stay
// inside it. Only QtCore and QtGui values cross, and the driver's calls.
namespace quorvel::plugins::barcode_scanner {

// Raised whenever the table below changes, so that a module of another
// build is refused instead of called through the wrong slots.
inline constexpr int kCameraModuleVersion = 1;

struct CameraModule {
    int version = kCameraModuleVersion;
    // The system's cameras; the driver reports to `listener`, which outlives
    // it. The caller owns the driver.
    CameraDriver *(*openCameras)(CameraListener *listener) = nullptr;
    // The barcodes of `formats` inside `window` (in the frame's pixels).
    QList<DetectedBarcode> (*decode)(const QImage &frame, const QRect &window,
                                     const QList<Symbology> &formats) = nullptr;
};

} // namespace quorvel::plugins::barcode_scanner

// The module's one exported symbol, resolved by name.
extern "C" {
using QuorvelCameraModuleEntry = const quorvel::plugins::barcode_scanner::CameraModule *(*)();
}
#define QUORVEL_CAMERA_MODULE_ENTRY_SYMBOL "quorvel_camera_module"
