/*
 * Holds the scanner's state and drives the camera through the controller: start and retry,
 * lifecycle stop and restart, scan area, torch, camera switch and zoom. Detections are filtered
 * through plausibleScanValue and accepted once the same value is read twice in a row. An
 * acceptance pauses detection, stops the camera and then emits accepted. After each await the code
 * checks a QPointer to itself and m_closed, because the state can be closed or deleted while a
 * call is pending. close() is final and deletes the controller, after which camera calls are
 * skipped.
 */
#include "app/employee/scanner/scanner_state.h"

#include "app/core/model/errors.h"
#include "app/core/platform/platform.h"
#include "app/employee/scanner/scanner_log.h"
#include "app/employee/scanner/scanner_rules.h"

#include "engine/errors.h"

#include <algorithm>
#include <exception>

namespace quorvel::app {

namespace {

// A start ended by a stop on purpose (the lifecycle, an acceptance) is no
// camera failure.
constexpr QLatin1String kCameraStopped("camera-stopped");

// Turns a failure into a code and a message. Platform errors keep theirs, a missing native half
// becomes missing-plugin with a fixed text, and anything else becomes error with its text.
ScannerError errorOf(const std::exception &error) {
    if (const auto *platform = dynamic_cast<const engine::PlatformException *>(&error))
        return {platform->code(), platform->message()};
    if (dynamic_cast<const engine::MissingPluginException *>(&error))
        return {QStringLiteral("missing-plugin"), QStringLiteral("Kein Kamera-Scanner auf diesem Gerät.")};
    return {QStringLiteral("error"), errorText(error)};
}

// A fire-and-forget step: what it throws is logged, never lost in the task.
template <typename Step> QCoro::Task<> detached(Step step, const char *what) {
    // Calling step inside the try catches a throw while the task is created as well as one from
    // awaiting it.
    try {
        QCoro::Task<> running = step();
        co_await std::move(running);
    } catch (const std::exception &error) {
        qCDebug(lcScanner).noquote() << QLatin1String(what) << errorText(error);
    }
}

} // namespace

QString ScannerError::description() const {
    // Example: code "x" with an empty message gives "Fehlercode: x"; with a message, the message
    // follows on a second line.
    if (message.isEmpty())
        return QStringLiteral("Fehlercode: ") + code;
    return QStringLiteral("Fehlercode: ") + code + u'\n' + message;
}

ScannerState::ScannerState(BarcodeScannerController *controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller) {
    // The state takes ownership of the controller; close() deletes it earlier than the parent
    // would.
    m_controller->setParent(this);
    // After an acceptance the timer holds detections off for kPauseMs; endPause then clears the
    // read count.
    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setTimerType(Qt::PreciseTimer);
    m_pauseTimer.setInterval(kPauseMs);
    connect(&m_pauseTimer, &QTimer::timeout, this, &ScannerState::endPause);
    connect(m_controller, &BarcodeScannerController::detected, this, &ScannerState::onBarcodeDetected);
    connect(m_controller, &BarcodeScannerController::failed, this, &ScannerState::onCameraFailed);
}

ScannerState::~ScannerState() {
    close();
}

void ScannerState::open() {
    lockPortrait();
    startScanner();
}

void ScannerState::close() {
    if (m_closed)
        return;
    // Set first, so later calls, including the destructor's, return at once.
    m_closed = true;
    restoreOrientations();
    m_pauseTimer.stop();
    // Deleting through the QPointer nulls it, so later m_controller checks fail; per the
    // controller's contract, its destructor stops the camera and ends the subscription.
    delete m_controller.data();
}

QCoro::Task<> ScannerState::startScanner() {
    if (m_closed || !m_controller)
        co_return;
    // Guards every use of members after the await, since the screen may delete the state
    // meanwhile.
    const QPointer<ScannerState> self = this;
    if (m_error) {
        // Clearing the error first hides the error view while a retry runs.
        m_error.reset();
        Q_EMIT changed();
    }
    // Copied before the await, so m_sentArea records what was really sent even if layout changes
    // m_area meanwhile.
    const std::optional<ScanArea> area = m_area;
    try {
        QCoro::Task<ScannerStartInfo> starting = m_controller->start(area);
        const ScannerStartInfo info = co_await std::move(starting);
        // A start that finishes after the state closed or was deleted is dropped.
        if (!self || m_closed)
            co_return;
        m_running = true;
        m_textureId = info.textureId;
        m_sentArea = area;
        Q_EMIT changed();
        // The body was laid out again while the camera started.
        if (m_area && m_area != m_sentArea)
            setScanArea(*m_area);
    } catch (const std::exception &error) {
        qCDebug(lcScanner).noquote() << QStringLiteral("Fehler beim Starten des Scanners: ") +
                                            errorText(error);
        if (!self || m_closed)
            co_return;
        const ScannerError reported = errorOf(error);
        // A start ended by a deliberate stop leaves no error and leaves m_running as it was.
        if (reported.code == kCameraStopped)
            co_return;
        m_running = false;
        m_error = reported;
        Q_EMIT changed();
    }
}

void ScannerState::lockPortrait() {
    Platform::setPreferredOrientations({DeviceOrientation::PortraitUp});
}

void ScannerState::restoreOrientations() {
    Platform::setPreferredOrientations({DeviceOrientation::PortraitUp, DeviceOrientation::LandscapeLeft,
                                        DeviceOrientation::PortraitDown, DeviceOrientation::LandscapeRight});
}

void ScannerState::onScannerLifecycleChange(ScannerLifecycle state) {
    if (m_closed)
        return;
    switch (state) {
    case ScannerLifecycle::Inactive:
    case ScannerLifecycle::Paused:
        // Stopped without waiting, with failures only logged. Resumed restarts through
        // startScanner, which needs no earlier stop.
        detached([this]() { return stopCamera(); }, "Fehler beim Stoppen des Scanners: ");
        break;
    case ScannerLifecycle::Resumed:
        startScanner();
        break;
    case ScannerLifecycle::Hidden:
    case ScannerLifecycle::Detached:
        break;
    }
}

QCoro::Task<> ScannerState::stopCamera() {
    if (!m_controller)
        co_return;
    // Cleared before the await, so setScanArea sends nothing to a camera that is stopping.
    m_running = false;
    QCoro::Task<> stopping = m_controller->stop();
    co_await std::move(stopping);
}

// Example: events [A] then [A] accept A, while [A], [B], [A] keep restarting the count at 1.
// Unreadable and implausible codes are skipped without touching the count, and two equal plausible
// codes in one event are enough.
void ScannerState::onBarcodeDetected(const QList<ScannedBarcode> &capture) {
    if (m_paused || m_closed)
        return;
    for (const ScannedBarcode &barcode : capture) {
        if (!barcode.rawValue)
            continue;
        const std::optional<QString> value = plausibleScanValue(*barcode.rawValue);
        if (!value)
            continue;
        if (m_lastValue == value) {
            ++m_sameReadCount;
        } else {
            m_lastValue = value;
            m_sameReadCount = 1;
        }
        // The rest of the event is dropped once a value is accepted.
        if (m_sameReadCount >= 2) {
            acceptScannedCode(*value);
            return;
        }
    }
}

// The value is taken by copy because the coroutine keeps its parameters across the await; a
// reference would point at the caller's string after the suspension.
QCoro::Task<> ScannerState::acceptScannedCode(QString value) {
    if (m_paused || m_closed)
        co_return;
    // Pausing before any await makes detections that arrive meanwhile stop at the m_paused check.
    pauseScanning();
    Platform::hapticFeedback(HapticFeedback::Medium);
    const QPointer<ScannerState> self = this;
    try {
        QCoro::Task<> stopping = stopCamera();
        co_await std::move(stopping);
    } catch (const std::exception &error) {
        // The screen stays open; detections count again after the pause.
        qCDebug(lcScanner).noquote() << QStringLiteral("Fehler beim Stoppen des Scanners: ") +
                                            errorText(error);
        co_return;
    }
    if (!self || m_closed)
        co_return;
    Q_EMIT accepted(value);
}

void ScannerState::pauseScanning() {
    m_paused = true;
    m_pauseTimer.start();
}

void ScannerState::endPause() {
    m_pauseTimer.stop();
    m_paused = false;
    m_lastValue.reset();
    m_sameReadCount = 0;
}

QCoro::Task<> ScannerState::toggleTorch() {
    if (m_closed || !m_controller)
        co_return;
    const QPointer<ScannerState> self = this;
    try {
        QCoro::Task<bool> toggling = m_controller->toggleTorch();
        co_await std::move(toggling);
    } catch (const std::exception &) {
        if (self && !m_closed)
            Q_EMIT message(QStringLiteral("Taschenlampe wird auf diesem Gerät nicht unterstützt."));
        co_return;
    }
    if (!self || m_closed)
        co_return;
    // The local flag flips only after a successful call; the state the controller returns is not
    // read.
    m_torch = !m_torch;
    Q_EMIT changed();
}

QCoro::Task<> ScannerState::switchCamera() {
    if (m_closed || !m_controller)
        co_return;
    const QPointer<ScannerState> self = this;
    try {
        QCoro::Task<QString> switching = m_controller->switchCamera();
        co_await std::move(switching);
    } catch (const std::exception &) {
        if (self && !m_closed)
            Q_EMIT message(QStringLiteral("Kamera wechseln wird auf diesem Gerät nicht unterstützt."));
    }
}

QCoro::Task<> ScannerState::setZoom(double value) {
    if (m_closed || !m_controller)
        co_return;
    // Clamped and published before the call, so the slider and m_zoom agree even when the camera
    // refuses the zoom.
    m_zoom = std::clamp(value, 0.0, 1.0);
    Q_EMIT changed();
    try {
        QCoro::Task<> zooming = m_controller->setZoomScale(m_zoom);
        co_await std::move(zooming);
    } catch (const std::exception &) {
        // A camera without zoom keeps the slider where it is.
    }
}

void ScannerState::setScanArea(const ScanArea &area) {
    // Stored even when not sent, so the next startScanner sends the latest area.
    m_area = area;
    // Sent only while the camera runs and only when it differs from the last area sent; repeated
    // layouts with the same geometry send nothing.
    if (m_closed || !m_running || !m_controller || m_sentArea == area)
        return;
    m_sentArea = area;
    detached(
        [controller = m_controller, area]() -> QCoro::Task<> {
            if (!controller)
                co_return;
            QCoro::Task<> updating = controller->updateScanArea(area);
            co_await std::move(updating);
        },
        "Fehler beim Setzen des Scanfensters: ");
}

void ScannerState::onCameraFailed(const QString &code, const QString &text) {
    if (m_closed)
        return;
    qCDebug(lcScanner).noquote() << QStringLiteral("Kamerafehler: ") + code;
    m_running = false;
    // The error makes the body show its error view with the retry button; the state stays open.
    m_error = ScannerError{code, text};
    Q_EMIT changed();
}

} // namespace quorvel::app
