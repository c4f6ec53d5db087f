#pragma once

#include "plugins/barcode_scanner/scanner/camera_session.h"

#include <QString>
#include <QStringList>

namespace quorvel::plugins::barcode_scanner {

struct CameraModule;

// Finds and opens the camera module and resolves its entry point.
class CameraModuleLoader {
public:
    // Where the module is looked for, first match wins: beside the
    // executable (build tree), then the installed layouts.
    static QStringList candidatePaths(const QString &executableDir);

    struct Result {
        const CameraModule *module = nullptr;
        QString path;  // the path that was tried (the first candidate when none exists)
        QString error; // one line, empty on success
    };
    // A module that loads stays loaded for the rest of the process; one that
    // fails is let go, so that a later call tries again.
    static Result load(const QStringList &candidates);
};

// The system's camera and the decoder of the first module among
// `candidates`. Without one it logs why and throws engine::PlatformException
// with native::kNoCameraModule.
CameraMachinery loadCameraMachinery(const QStringList &candidates);

} // namespace quorvel::plugins::barcode_scanner
