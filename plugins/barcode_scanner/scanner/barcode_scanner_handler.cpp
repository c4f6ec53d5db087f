/*
 * Serves the scanner's method channel and detections event channel on top of a CameraSession. The
 * constructor hooks the session's detections and failures to the current event sink and registers
 * both channel handlers with a guarded pointer, so calls arriving after the handler is gone get
 * not-implemented. handleCall reads each method's arguments and either answers at once or hands an
 * awaitable session task to answer, which replies when the task finishes. Platform exceptions from
 * argument reading or the session become error replies with their code and message.
 */
#include "plugins/barcode_scanner/scanner/barcode_scanner_handler.h"

#include "plugins/barcode_scanner/barcode_scanner_channel.h"
#include "plugins/barcode_scanner/scanner/camera_module_loader.h"
#include "plugins/barcode_scanner/scanner/scanner_messages.h"

#include "engine/binary_messenger.h"
#include "engine/errors.h"
#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

#include <QCborValue>
#include <QCoreApplication>

namespace quorvel::plugins::barcode_scanner {

namespace {

// Answers a call with the outcome of a session operation that may wait for
// the camera. Touches nothing but the result once the task has finished, so
// the handler may be gone by then.
QCoro::Task<> answer(QCoro::Task<SessionInfo> task, engine::MethodResult result,
                     QCborValue (*reply)(const SessionInfo &)) {
    // Only a PlatformException becomes an error reply; a failure of the awaited task reaches this
    // handler through co_await.
    try {
        const SessionInfo info = co_await std::move(task);
        result.success(reply(info));
    } catch (const engine::PlatformException &e) {
        result.error(e.code(), e.message());
    }
}

void answerWithInfo(QCoro::Task<SessionInfo> task, const engine::MethodResult &result) {
    // The converter is a captureless lambda, so it converts to the plain function pointer that
    // answer takes.
    answer(std::move(task), result,
           [](const SessionInfo &info) { return QCborValue(sessionInfoToCbor(info)); });
}

// The switch answers with the facing now in use.
void answerWithFacing(QCoro::Task<SessionInfo> task, const engine::MethodResult &result) {
    answer(std::move(task), result,
           [](const SessionInfo &info) { return QCborValue(facingName(info.facing)); });
}

} // namespace

BarcodeScannerHandler::BarcodeScannerHandler(engine::BinaryMessenger *messenger,
                                             engine::TextureRegistry *textures, CameraMachinery machinery,
                                             QObject *parent)
    : BarcodeScannerHandler(messenger, new CameraSession(std::move(machinery), textures), parent) {}

BarcodeScannerHandler::BarcodeScannerHandler(engine::BinaryMessenger *messenger,
                                             engine::TextureRegistry *textures,
                                             CameraSession::MachineryFactory makeMachinery, QObject *parent)
    : BarcodeScannerHandler(messenger, new CameraSession(std::move(makeMachinery), textures), parent) {}

BarcodeScannerHandler::BarcodeScannerHandler(engine::BinaryMessenger *messenger, CameraSession *session,
                                             QObject *parent)
    : QObject(parent)
    , m_session(session) {
    // Reparenting makes the handler own the session, including one built by the delegating
    // constructors.
    m_session->setParent(this);
    // Detections and failures go to whatever sink the last listen left; cancel resets it to a
    // default sink.
    connect(m_session, &CameraSession::barcodesDetected, this,
            [this](const QList<DetectedBarcode> &barcodes) { m_sink.success(barcodesToCbor(barcodes)); });
    connect(m_session, &CameraSession::failed, this,
            [this](const QString &code, const QString &message) { m_sink.error(code, message); });

    // The channel handlers capture only this guarded pointer, never this, so they can outlive the
    // handler.
    const QPointer<BarcodeScannerHandler> self = this;
    engine::MethodChannel(messenger, QLatin1String(kChannel))
        .setMethodCallHandler([self](const engine::MethodCall &call, const engine::MethodResult &result) {
            // Once the handler is destroyed, calls still arriving get not-implemented instead of
            // touching freed memory.
            if (!self) {
                result.notImplemented();
                return;
            }
            self->handleCall(call, result);
        });

    engine::StreamHandler stream;
    stream.onListen = [self](const QCborValue &,
                             const engine::EventSink &sink) -> std::optional<engine::StreamError> {
        // A second listen replaces the earlier sink; listening never returns an error.
        if (self)
            self->m_sink = sink;
        return std::nullopt;
    };
    stream.onCancel = [self](const QCborValue &) {
        if (self)
            self->m_sink = engine::EventSink();
    };
    engine::EventChannel(messenger, QLatin1String(kDetectionsChannel)).setStreamHandler(std::move(stream));
}

// The channels' handlers hold only a guarded pointer, so they need no
// removal here (the messenger may already be on its way out).
BarcodeScannerHandler::~BarcodeScannerHandler() = default;

void BarcodeScannerHandler::handleCall(const engine::MethodCall &call, const engine::MethodResult &result) {
    const QString &method = call.method;
    // Argument readers and session calls may throw PlatformException, caught below for every
    // method.
    try {
        if (method == QLatin1String(kStart)) {
            const StartOptions options = readStartOptions(call.arguments);
            // Start and switch are answered asynchronously; handleCall returns before the camera
            // is ready.
            QCoro::Task<SessionInfo> starting = m_session->start(options);
            answerWithInfo(std::move(starting), result);
        } else if (method == QLatin1String(kStop)) {
            m_session->stop();
            result.success();
        } else if (method == QLatin1String(kToggleTorch)) {
            // The reply is the toggle's result, the torch's new state.
            result.success(m_session->toggleTorch());
        } else if (method == QLatin1String(kSwitchCamera)) {
            QCoro::Task<SessionInfo> switching = m_session->switchCamera();
            answerWithFacing(std::move(switching), result);
        } else if (method == QLatin1String(kSetZoomScale)) {
            m_session->setZoomScale(readZoomScale(call.arguments));
            result.success();
        } else if (method == QLatin1String(kUpdateScanWindow)) {
            m_session->setScanWindow(readScanWindow(call.arguments));
            result.success();
        } else {
            // Unknown method names get a not-implemented reply rather than an error.
            result.notImplemented();
        }
    } catch (const engine::PlatformException &e) {
        result.error(e.code(), e.message());
    }
}

// The camera module is looked for along paths derived from the application directory; loading goes
// through a factory handed to the session rather than happening here.
void attachBarcodeScanner(engine::PluginRegistrar *registrar) {
    // Parented to the messenger: it goes with the engine's message hub,
    // before the texture registry that it publishes to.
    new BarcodeScannerHandler(
        registrar->messenger(), registrar->textures(),
        []() {
            return loadCameraMachinery(
                CameraModuleLoader::candidatePaths(QCoreApplication::applicationDirPath()));
        },
        registrar->messenger());
}

} // namespace quorvel::plugins::barcode_scanner
