/*
 * Exports the camera module: a C-linkage entry returning a table of module version, Qt camera
 * factory and barcode decoder.
 */
#include "plugins/barcode_scanner/camera_module/qt_camera_source.h"
#include "plugins/barcode_scanner/scanner/barcode_decoder.h"
#include "plugins/barcode_scanner/scanner/camera_module.h"

#include <QtGlobal>

namespace quorvel::plugins::barcode_scanner {

namespace {

CameraDriver *openCameras(CameraListener *listener) {
    return new QtCameraSource(listener);
}

} // namespace

} // namespace quorvel::plugins::barcode_scanner

extern "C" Q_DECL_EXPORT const quorvel::plugins::barcode_scanner::CameraModule *quorvel_camera_module() {
    using namespace quorvel::plugins::barcode_scanner;
    // A function-local static: built on the first call, so the returned pointer stays valid until
    // program exit.
    static const CameraModule module{kCameraModuleVersion, &openCameras, &decodeBarcodes};
    return &module;
}
