/*
 * Finds the camera module on disk, checks its entry point and version, and wraps what it exports
 * into the session's CameraMachinery. load opens the first candidate that loads, resolves the
 * entry symbol, and keeps the library for the rest of the process once the table fits.
 * loadCameraMachinery turns a failed load into a PlatformException. ModuleFrameSource forwards
 * each driver call to the module's driver and relays the driver's reports as FrameSource signals.
 */
#include "plugins/barcode_scanner/scanner/camera_module_loader.h"

#include "plugins/barcode_scanner/scanner/camera_module.h"
#include "plugins/barcode_scanner/scanner/scanner_logging.h"
#include "plugins/barcode_scanner/scanner/scanner_protocol.h"

#include "engine/errors.h"
#include "engine/library_loading.h"

#include <QDir>
#include <QLibrary>

namespace quorvel::plugins::barcode_scanner {

namespace {

// The loaded modules stay loaded (their drivers and Qt Multimedia's state
// live on), and their QLibrary objects stay reachable from here.
QList<QLibrary *> &keptLibraries() {
    // Allocated once and never destroyed here, so nothing at process exit tears down the libraries
    // whose code the drivers and decode pointers still run.
    static auto *kept = new QList<QLibrary *>;
    return *kept;
}

// The module's driver as the session's FrameSource: the module reports to
// it through plain calls, and it turns them into the signals.
class ModuleFrameSource final : public FrameSource, private CameraListener {
public:
    // Passes itself as the listener. The driver is a member, so it is destroyed before the
    // CameraListener base it reports to, which keeps the rule that the listener outlives the
    // driver.
    explicit ModuleFrameSource(const CameraModule &module)
        : m_driver(module.openCameras(this)) {}

    QList<CameraDescription> cameras() const override { return m_driver->cameras(); }
    void start(const QByteArray &cameraId) override { m_driver->start(cameraId); }
    void stop() override { m_driver->stop(); }
    bool isActive() const override { return m_driver->isActive(); }
    bool isTorchSupported() const override { return m_driver->isTorchSupported(); }
    bool isTorchOn() const override { return m_driver->isTorchOn(); }
    void setTorchOn(bool on) override { m_driver->setTorchOn(on); }
    float minimumZoomFactor() const override { return m_driver->minimumZoomFactor(); }
    float maximumZoomFactor() const override { return m_driver->maximumZoomFactor(); }
    float zoomFactor() const override { return m_driver->zoomFactor(); }
    void setZoomFactor(float factor) override { m_driver->setZoomFactor(factor); }

private:
    // The listener side is private, so only the driver, holding the base pointer, calls these.
    // Each re-emits the report unchanged as the matching FrameSource signal.
    void cameraActiveChanged(bool active) override { Q_EMIT activeChanged(active); }
    void cameraFrameArrived(const QImage &frame) override { Q_EMIT frameArrived(frame); }
    void cameraFailed(const QString &message) override { Q_EMIT failed(message); }

    std::unique_ptr<CameraDriver> m_driver;
};

} // namespace

QStringList CameraModuleLoader::candidatePaths(const QString &executableDir) {
    const QDir dir(executableDir);
    const QString file = QStringLiteral(QUORVEL_CAMERA_MODULE_FILE);
#if defined(Q_OS_MACOS)
    return {QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("../PlugIns/") + file)),
            dir.absoluteFilePath(file)};
#else
    return {dir.absoluteFilePath(file),
            QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("../lib/quorvel/") + file))};
#endif
}

CameraModuleLoader::Result CameraModuleLoader::load(const QStringList &candidates) {
    // Every reference bound now: a module that does not fit fails here, not
    // in the middle of a scan.
    engine::OpenedLibrary opened = engine::openFirstLibrary(candidates, QStringLiteral("Camera module"));
    Result result;
    result.path = opened.path;
    result.error = opened.error;
    if (!opened.library)
        return result;
    std::unique_ptr<QLibrary> library = std::move(opened.library);
    const auto entry =
        reinterpret_cast<QuorvelCameraModuleEntry>(library->resolve(QUORVEL_CAMERA_MODULE_ENTRY_SYMBOL));
    // The entry is called only when it resolved; the table it returns is checked below before any
    // of its slots is used.
    const CameraModule *module = entry ? entry() : nullptr;
    if (!entry) {
        result.error = QStringLiteral("Camera module has no entry point %1: %2")
                           .arg(QLatin1String(QUORVEL_CAMERA_MODULE_ENTRY_SYMBOL), result.path);
    } else if (!module || module->version != kCameraModuleVersion || !module->openCameras ||
               !module->decode) {
        // A null table reports version 0 in this message. A table with the right version but an
        // empty slot also ends up here.
        result.error = QStringLiteral("Camera module of another build (version %1, expected %2): %3")
                           .arg(module ? module->version : 0)
                           .arg(kCameraModuleVersion)
                           .arg(result.path);
    }
    // Both failure cases meet here: the library is unloaded so that a later load opens it afresh,
    // and result.module stays null.
    if (!result.error.isEmpty()) {
        // Nothing of it is in use.
        library->unload();
        return result;
    }
    // Ownership moves into keptLibraries, so the QLibrary outlives this scope and the returned
    // table keeps pointing into loaded code.
    keptLibraries().append(library.release());
    result.module = module;
    return result;
}

CameraMachinery loadCameraMachinery(const QStringList &candidates) {
    const CameraModuleLoader::Result loaded = CameraModuleLoader::load(candidates);
    if (!loaded.module) {
        qCWarning(lcBarcodeScanner).noquote() << loaded.error;
        // The detailed reason goes only to the log; the caller always sees the fixed
        // kNoCameraModule code and message.
        throw engine::PlatformException(QLatin1String(native::kNoCameraModule),
                                        QString::fromUtf8(native::kNoCameraModuleMessage));
    }
    qCDebug(lcBarcodeScanner).noquote() << "Camera module loaded:" << loaded.path;
    const CameraModule *module = loaded.module;
    // The decode lambda captures the raw table pointer, which stays valid because a module that
    // loaded is kept loaded.
    return {std::make_unique<ModuleFrameSource>(*module),
            [module](const QImage &frame, const QRect &window, const QList<Symbology> &formats) {
                return module->decode(frame, window, formats);
            }};
}

} // namespace quorvel::plugins::barcode_scanner
