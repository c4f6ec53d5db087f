#pragma once

#include "app/employee/scanner/barcode_scanner_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// The application's lifecycle as the scanner sees it.
enum class ScannerLifecycle { Resumed, Inactive, Paused, Hidden, Detached };

// Why the camera does not run, as the scanner component reported it.
struct ScannerError {
    QString code;
    QString message;

    // The error view's small text: the code and, where given, the message.
    QString description() const;
    bool operator==(const ScannerError &) const = default;
};

// The barcode scanner's state and rules: it drives the camera through its
// controller, judges every detection event (plausible value, the same value
// twice in a row), pauses 900 ms after an acceptance and reports what the
// screen shows. Widgets-free; the screen forwards the lifecycle, the body's
// scan area and the controls, and closes itself on accepted().
class ScannerState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 900;

    // Takes the controller over.
    explicit ScannerState(BarcodeScannerController *controller, QObject *parent = nullptr);
    ~ScannerState() override;

    // Opening: portrait only and the camera started, neither awaited.
    void open();
    // Closing: the orientations back, the pause timer cancelled, the
    // controller released. Nothing is done after this.
    void close();
    bool isClosed() const { return m_closed; }

    QCoro::Task<> startScanner();
    void lockPortrait();
    void restoreOrientations();
    void onScannerLifecycleChange(ScannerLifecycle state);
    void onBarcodeDetected(const QList<ScannedBarcode> &capture);
    QCoro::Task<> acceptScannedCode(QString value);
    void pauseScanning();
    // What the pause timer does when it runs out.
    void endPause();
    QCoro::Task<> toggleTorch();
    QCoro::Task<> switchCamera();
    QCoro::Task<> setZoom(double value);
    // The body was laid out anew: the window goes to a running camera.
    void setScanArea(const ScanArea &area);

    BarcodeScannerController *controller() const { return m_controller; }
    bool isPaused() const { return m_paused; }
    const QTimer &pauseTimer() const { return m_pauseTimer; }
    const std::optional<QString> &lastValue() const { return m_lastValue; }
    int sameReadCount() const { return m_sameReadCount; }
    double zoom() const { return m_zoom; }
    bool isTorchOn() const { return m_torch; }
    const std::optional<ScannerError> &error() const { return m_error; }
    qint64 textureId() const { return m_textureId; }
    const std::optional<ScanArea> &scanArea() const { return m_area; }

Q_SIGNALS:
    // Redraw.
    void changed();
    // Close the screen with this code.
    void accepted(const QString &code);
    // A message for a snack bar.
    void message(const QString &text);

private:
    QCoro::Task<> stopCamera();
    void onCameraFailed(const QString &code, const QString &message);

    QPointer<BarcodeScannerController> m_controller;
    bool m_closed = false;
    bool m_paused = false;
    QTimer m_pauseTimer;
    std::optional<QString> m_lastValue;
    int m_sameReadCount = 0;
    double m_zoom = 0;
    bool m_torch = false;
    std::optional<ScannerError> m_error;
    qint64 m_textureId = 0;
    std::optional<ScanArea> m_area;
    std::optional<ScanArea> m_sentArea;
    bool m_running = false;
};

} // namespace quorvel::app
