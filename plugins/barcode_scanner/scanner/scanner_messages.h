#pragma once

#include "plugins/barcode_scanner/scanner/camera_session.h"
#include "plugins/barcode_scanner/scanner/detected_barcode.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

#include <optional>

// Reading the scanner's call arguments and writing its answers and events,
// in the shapes of barcode_scanner_channel.h. Readers throw
// engine::PlatformException with "bad-args".
namespace quorvel::plugins::barcode_scanner {

StartOptions readStartOptions(const QCborValue &arguments);
std::optional<ScanWindow> readScanWindow(const QCborValue &arguments);
double readZoomScale(const QCborValue &arguments);

QCborMap sessionInfoToCbor(const SessionInfo &info);
QString facingName(CameraFacing facing);
QCborArray barcodesToCbor(const QList<DetectedBarcode> &barcodes);

} // namespace quorvel::plugins::barcode_scanner
