/*
 * Runs one camera through three states, Stopped, Starting and Running, and hands its frames to a
 * texture and to a throttled decoder. A start registers a texture, asks the source to run and
 * parks its callers on a shared StartGate. The first frame, a failure, the start timeout or a stop
 * settles that gate and resumes them. Source signals arrive through onSourceActive, onSourceFailed
 * and onFrame, and shutDown is the only place that returns the state to Stopped. Decoding keeps
 * only the newest frame and waits between decodes as long as the last one took.
 */
#include "plugins/barcode_scanner/scanner/camera_session.h"

#include "plugins/barcode_scanner/scanner/scanner_logging.h"
#include "plugins/barcode_scanner/scanner/scanner_protocol.h"

#include "engine/errors.h"
#include "engine/texture_registry.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <vector>

namespace quorvel::plugins::barcode_scanner {

namespace {

// Decoding runs on the event loop: after each decode the interface gets at
// least as long as the decode took before the next one, up to this bound.
constexpr qint64 kMaxDecodePauseMs = 250;

// A camera that delivers no picture within this time counts as broken.
constexpr int kStartTimeoutMs = 10000;

// Below this span of zoom factors a camera counts as unable to zoom.
constexpr float kMinZoomSpan = 0.001f;

// Returned rather than thrown, so callers write "throw scannerError(...)" and the throw happens
// inside their own coroutine.
engine::PlatformException scannerError(const char *code, const QString &message) {
    return engine::PlatformException(QLatin1String(code), message);
}

QString noCameraMessage() {
    return QString::fromUtf8(kNoCameraMessage);
}

} // namespace

// The outcome of one start, awaited by every caller that asked for it. It is
// settled (and its waiters resumed) by whoever ends the start: the first
// picture, a failure, a stop, or the session's end.
struct CameraSession::StartGate {
    bool settled = false;
    QString code; // empty: the camera runs
    QString message;
    std::vector<std::coroutine_handle<>> waiters;

    // Settling is idempotent: the first outcome wins and later calls are ignored. Waiters are
    // swapped out before being resumed, so a resumed coroutine that touches the gate finds an
    // empty list. Callers hold their own shared_ptr to the gate, because a resumed waiter may
    // destroy the session.
    void settle(const QString &errorCode = {}, const QString &errorMessage = {}) {
        if (settled)
            return;
        settled = true;
        code = errorCode;
        message = errorMessage;
        for (const std::coroutine_handle<> waiter : std::exchange(waiters, {}))
            waiter.resume();
    }

    struct Awaiter {
        std::shared_ptr<StartGate> gate;
        // Already settled means the source answered synchronously inside start(), so the coroutine
        // continues without suspending.
        bool await_ready() const noexcept { return gate->settled; }
        void await_suspend(std::coroutine_handle<> handle) const { gate->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };
};

// Delegates with an empty factory, so ensureSource never builds machinery for this session and the
// adopted source is the only one it ever has.
CameraSession::CameraSession(CameraMachinery machinery, engine::TextureRegistry *textures, QObject *parent)
    : CameraSession(MachineryFactory(), textures, parent) {
    adopt(std::move(machinery));
}

CameraSession::CameraSession(MachineryFactory makeMachinery, engine::TextureRegistry *textures,
                             QObject *parent)
    : QObject(parent)
    , m_makeMachinery(std::move(makeMachinery))
    , m_textures(textures) {
    m_decodeTimer.setSingleShot(true);
    connect(&m_decodeTimer, &QTimer::timeout, this, &CameraSession::decodeNext);
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(kStartTimeoutMs);
    // A timeout goes through the same path as a source failure, so it is reported as a camera
    // error, or as no camera when the camera is no longer listed.
    connect(&m_startTimer, &QTimer::timeout, this,
            [this]() { onSourceFailed(QStringLiteral("Die Kamera liefert kein Bild.")); });
}

CameraSession::~CameraSession() {
    // A start still waiting ends with an error; its coroutine touches nothing
    // of this object after that.
    stop();
    // Members are destroyed after this body; disconnecting keeps signals the source may emit while
    // it is destroyed from reaching this object's slots.
    if (m_source)
        m_source->disconnect(this);
}

FrameSource *CameraSession::ensureSource() {
    // If the factory throws, the exception leaves start() and m_source stays null, so the next
    // start calls the factory again.
    if (!m_source && m_makeMachinery)
        adopt(m_makeMachinery());
    return m_source.get();
}

void CameraSession::adopt(CameraMachinery machinery) {
    m_read = std::move(machinery.read);
    m_source = std::move(machinery.source);
    // m_read is taken even without a source; only the signal connections need one.
    if (!m_source)
        return;
    connect(m_source.get(), &FrameSource::activeChanged, this, &CameraSession::onSourceActive);
    connect(m_source.get(), &FrameSource::failed, this, &CameraSession::onSourceFailed);
    connect(m_source.get(), &FrameSource::frameArrived, this, &CameraSession::onFrame);
}

SessionInfo CameraSession::info() const {
    SessionInfo info;
    info.textureId = m_textureId;
    info.frameSize = m_frameSize;
    info.cameraName = m_camera.name;
    info.facing = m_camera.facing;
    // Torch and zoom are asked of the driver only while Running, since its values are valid only
    // while the camera runs; otherwise they keep their defaults.
    if (m_state == State::Running) {
        info.torchSupported = m_source->isTorchSupported();
        info.torchOn = info.torchSupported && m_source->isTorchOn();
        info.zoomSupported = zoomSupported();
        info.zoomScale = info.zoomSupported ? m_zoomScale : 0;
    }
    return info;
}

QCoro::Task<SessionInfo> CameraSession::start(StartOptions options) {
    // The window and formats are taken in every branch, so a call on a running camera also updates
    // them.
    m_window = options.scanWindow;
    m_formats = options.formats;

    if (m_state == State::Stopped) {
        FrameSource *source = ensureSource();
        const QList<CameraDescription> cameras = source ? source->cameras() : QList<CameraDescription>();
        const int index = chooseCamera(cameras, options.facing);
        // Thrown inside the coroutine, so it fails the returned task. Empty machinery or an empty
        // camera list both end up here.
        if (index < 0)
            throw scannerError(kNoCamera, noCameraMessage());
        m_requestedTorch = options.torchOn.value_or(false);
        m_requestedZoom = options.zoomScale.value_or(0);
        const std::shared_ptr<StartGate> gate = beginStart(cameras.at(index), false);
        SessionInfo running = co_await awaitRunning(gate);
        co_return running;
    }
    if (m_state == State::Starting) {
        // Joins the start already under way: absent options keep what the first caller asked for,
        // and the first frame applies the merged values.
        m_requestedTorch = options.torchOn.value_or(m_requestedTorch);
        m_requestedZoom = options.zoomScale.value_or(m_requestedZoom);
        const std::shared_ptr<StartGate> gate = m_gate;
        SessionInfo running = co_await awaitRunning(gate);
        co_return running;
    }
    // Running: absent options keep the camera's current torch and zoom, and the new values are
    // applied immediately.
    m_requestedTorch = options.torchOn.value_or(m_source->isTorchSupported() && m_source->isTorchOn());
    m_requestedZoom = options.zoomScale.value_or(m_zoomScale);
    applyRequestedControls();
    co_return info();
}

QCoro::Task<SessionInfo> CameraSession::awaitRunning(std::shared_ptr<StartGate> gate) {
    StartGate::Awaiter awaiter{gate};
    // After resuming, the gate's code decides the outcome; on success info() reads the session,
    // which still runs at that point.
    co_await awaiter;
    // On failure this object may be on its way out: only the gate is used.
    if (!gate->code.isEmpty())
        throw engine::PlatformException(gate->code, gate->message);
    co_return info();
}

void CameraSession::stop() {
    if (m_state == State::Stopped)
        return;
    // The gate is copied before shutDown drops m_gate, so the waiters of a start under way can
    // still be failed after the session has stopped.
    const std::shared_ptr<StartGate> gate = m_gate;
    shutDown();
    if (gate)
        gate->settle(QLatin1String(native::kCameraStopped),
                     QStringLiteral("Die Kamera wurde angehalten, bevor sie lief."));
}

QCoro::Task<SessionInfo> CameraSession::switchCamera() {
    requireRunning();
    const QList<CameraDescription> cameras = m_source->cameras();
    const int next = nextCamera(cameras, currentCameraIndex(cameras));
    // Refuses a result that names the running camera again, for example when nextCamera finds no
    // other camera in a one-camera list.
    if (next < 0 || cameras.at(next).id == m_camera.id)
        throw scannerError(native::kNoOtherCamera, QStringLiteral("Es gibt keine weitere Kamera."));

    // The running camera's torch and zoom are recorded before it stops, and the first frame of the
    // new camera applies them again.
    m_requestedTorch = m_source->isTorchSupported() && m_source->isTorchOn();
    m_requestedZoom = m_zoomScale;
    m_source->stop();
    // Drops the old camera's pending frame and any scheduled decode, so no picture from it is
    // decoded after the switch. shutDown is not called, so the texture id stays.
    m_pendingFrame = QImage();
    m_decodeTimer.stop();
    const std::shared_ptr<StartGate> gate = beginStart(cameras.at(next), true);
    SessionInfo running = co_await awaitRunning(gate);
    co_return running;
}

bool CameraSession::toggleTorch() {
    requireRunning();
    if (!m_source->isTorchSupported())
        throw scannerError(native::kNoTorch, QStringLiteral("Diese Kamera hat keine Taschenlampe."));
    m_source->setTorchOn(!m_source->isTorchOn());
    // Reads the state back from the driver instead of assuming the toggle took effect.
    return m_source->isTorchOn();
}

void CameraSession::setZoomScale(double scale) {
    requireRunning();
    // The NaN and infinity check comes first, since comparisons with NaN are all false and would
    // let it pass the range test.
    if (!std::isfinite(scale) || scale < 0 || scale > 1)
        throw scannerError(native::kBadArgs, QStringLiteral("Der Zoom muss zwischen 0 und 1 liegen."));
    if (!zoomSupported())
        throw scannerError(native::kNoZoom, QStringLiteral("Diese Kamera kann nicht zoomen."));
    m_requestedZoom = scale;
    applyRequestedControls();
}

std::shared_ptr<CameraSession::StartGate> CameraSession::beginStart(const CameraDescription &camera,
                                                                    bool replacesRunning) {
    m_state = State::Starting;
    m_switching = replacesRunning;
    m_camera = camera;
    const auto gate = std::make_shared<StartGate>();
    m_gate = gate;
    // A texture is registered only when none is held, so a switch keeps the texture the
    // application already draws.
    if (m_textureId == 0 && m_textures)
        m_textureId = m_textures->registerTexture();
    qCDebug(lcBarcodeScanner) << "Starting camera" << camera.name;
    // The state, gate and timer are all set before the source is asked to start, because it may
    // report a frame or a failure synchronously; a failure then stops this timer in shutDown
    // instead of leaving it to fire later.
    m_startTimer.start();
    // May answer before it returns; the gate keeps the answer for the waiter.
    m_source->start(camera.id);
    return gate;
}

void CameraSession::onSourceActive(bool active) {
    // Only a loss of activity while Running counts as a failure. Becoming active is ignored, since
    // the first frame is what marks the camera as running.
    if (!active && m_state == State::Running)
        onSourceFailed(QStringLiteral("Die Kamera wurde unerwartet beendet."));
}

void CameraSession::onSourceFailed(const QString &message) {
    if (m_state == State::Stopped)
        return;
    qCWarning(lcBarcodeScanner) << "Camera failed:" << message;
    // An unplugged camera is no longer listed.
    const QList<CameraDescription> cameras = m_source->cameras();
    // Example: an unplugged camera missing from the new list is reported as kNoCamera with the
    // no-camera message, while a listed camera keeps kCameraError and the source's own message.
    const bool gone = std::none_of(cameras.begin(), cameras.end(),
                                   [this](const CameraDescription &c) { return c.id == m_camera.id; });
    failCamera(QLatin1String(gone ? kNoCamera : native::kCameraError), gone ? noCameraMessage() : message);
}

void CameraSession::failCamera(const QString &code, const QString &message) {
    // A switch counts as running, so a camera switched to that fails also raises failed(); a plain
    // start only settles its gate.
    const bool wasRunning = m_state == State::Running || m_switching;
    // Captured before shutDown resets m_gate. The failed signal goes out before the waiters resume
    // with the same code and message.
    const std::shared_ptr<StartGate> gate = m_state == State::Starting ? m_gate : nullptr;
    shutDown();
    if (wasRunning)
        Q_EMIT failed(code, message);
    if (gate)
        gate->settle(code, message);
}

void CameraSession::onFrame(const QImage &frame) {
    if (m_state == State::Stopped || frame.isNull())
        return;
    // The size is recorded and the frame published before the state check, so the first picture
    // already reaches the texture.
    m_frameSize = frame.size();
    if (m_textures)
        m_textures->publishFrame(m_textureId, frame);
    if (m_state == State::Starting) {
        // The first picture is what shows that the camera runs.
        m_state = State::Running;
        m_switching = false;
        m_startTimer.stop();
        // Applied on the first frame, since the driver's torch and zoom values are only valid once
        // the camera runs.
        applyRequestedControls();
        // A local copy: a waiter may stop the session, which drops m_gate.
        const std::shared_ptr<StartGate> gate = m_gate;
        gate->settle();
        // A resumed waiter may have stopped the session; the frame is then not queued for
        // decoding.
        if (m_state != State::Running)
            return;
    }
    // A newer frame replaces one that is still waiting: only the latest
    // picture is worth decoding.
    m_pendingFrame = frame;
    // While a decode runs or one is scheduled, the frame only replaces m_pendingFrame; decodeNext
    // schedules the next decode itself.
    if (!m_decoding && !m_decodeTimer.isActive())
        m_decodeTimer.start(m_decodePauseMs);
}

void CameraSession::decodeNext() {
    if (m_state != State::Running || m_pendingFrame.isNull())
        return;
    const QImage frame = std::exchange(m_pendingFrame, QImage());
    const QRect window = frameWindow(m_window, frame.size());
    // An empty window drops this frame without rescheduling; the next frame arriving restarts the
    // timer, since it is then inactive.
    if (window.isEmpty())
        return;

    QElapsedTimer clock;
    clock.start();
    m_decoding = true;
    QList<DetectedBarcode> found;
    // The hook takes precedence over the module's reader; with neither, nothing is found and only
    // the pause is measured.
    if (m_decodeHook)
        found = m_decodeHook(frame, window);
    else if (m_read)
        found = m_read(frame, window, m_formats);
    m_decoding = false;
    m_decodePauseMs = int(std::min(clock.elapsed(), kMaxDecodePauseMs));

    // Nothing is reported once the session has left Running, which keeps the promise that stop()
    // ends all detections.
    if (m_state != State::Running)
        return;
    if (!found.isEmpty())
        Q_EMIT barcodesDetected(found);
    // Checked again after the signal, since a receiver may have stopped the session.
    if (!m_pendingFrame.isNull() && m_state == State::Running && !m_decodeTimer.isActive())
        m_decodeTimer.start(m_decodePauseMs);
}

void CameraSession::shutDown() {
    m_state = State::Stopped;
    m_switching = false;
    m_gate.reset();
    m_startTimer.stop();
    if (m_source)
        m_source->stop();
    m_pendingFrame = QImage();
    m_decodeTimer.stop();
    // Reset so that the first decode after the next start is scheduled without delay.
    m_decodePauseMs = 0;
    m_frameSize = QSize();
    if (m_textureId != 0 && m_textures)
        m_textures->unregisterTexture(m_textureId);
    m_textureId = 0;
}

void CameraSession::applyRequestedControls() {
    // The torch is set only when it differs from the request and the camera has one.
    if (m_source->isTorchSupported() && m_source->isTorchOn() != m_requestedTorch)
        m_source->setTorchOn(m_requestedTorch);
    if (zoomSupported()) {
        const float low = m_source->minimumZoomFactor();
        const float high = m_source->maximumZoomFactor();
        m_zoomScale = std::clamp(m_requestedZoom, 0.0, 1.0);
        // The 0 to 1 scale maps linearly onto the driver's range: with factors 1 to 5, scale 0.25
        // gives 1 + 0.25 × 4 = 2.
        m_source->setZoomFactor(low + float(m_zoomScale) * (high - low));
    } else {
        // Without zoom the scale reads 0, so info() and a later switch carry no zoom over.
        m_zoomScale = 0;
    }
}

void CameraSession::requireRunning() const {
    if (m_state != State::Running)
        throw scannerError(kNoCamera, QStringLiteral("Die Kamera läuft nicht."));
}

bool CameraSession::zoomSupported() const {
    // Example: a driver reporting 1.0 to 1.0 has a span of 0, below 0.001, so it counts as unable
    // to zoom.
    return m_source->maximumZoomFactor() - m_source->minimumZoomFactor() >= kMinZoomSpan;
}

int CameraSession::currentCameraIndex(const QList<CameraDescription> &cameras) const {
    for (qsizetype i = 0; i < cameras.size(); ++i)
        if (cameras.at(i).id == m_camera.id)
            return int(i);
    // -1 when the running camera is no longer listed; nextCamera then returns index 0.
    return -1;
}

} // namespace quorvel::plugins::barcode_scanner
