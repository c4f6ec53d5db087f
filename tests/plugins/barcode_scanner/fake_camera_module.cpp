// Camera modules that do not fit, for the loader's tests: built plain, a
// library without the entry point; with QUORVEL_FAKE_MODULE_OF_OTHER_BUILD,
// one whose entry point hands back a table of another version.

#include "plugins/barcode_scanner/scanner/camera_module.h"

#include <QtGlobal>

using namespace quorvel::plugins::barcode_scanner;

#if defined(QUORVEL_FAKE_MODULE_OF_OTHER_BUILD)
extern "C" Q_DECL_EXPORT const CameraModule *quorvel_camera_module() {
    // Every slot filled, so only the version tells it apart.
    static const CameraModule module{kCameraModuleVersion + 1,
                                     [](CameraListener *) -> CameraDriver * { return nullptr; },
                                     [](const QImage &, const QRect &, const QList<Symbology> &) {
                                         return QList<DetectedBarcode>();
                                     }};
    return &module;
}
#else
extern "C" Q_DECL_EXPORT int quorvel_camera_module_of_no_kind() {
    return 0;
}
#endif
