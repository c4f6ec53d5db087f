#pragma once

#include "plugins/barcode_scanner/scanner/detected_barcode.h"
#include "plugins/barcode_scanner/scanner/frame_source.h"
#include "plugins/barcode_scanner/scanner/scan_window.h"
#include "plugins/barcode_scanner/scanner/symbology.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {
class TextureRegistry;
}

namespace quorvel::plugins::barcode_scanner {

struct StartOptions {
    std::optional<ScanWindow> scanWindow;
    QList<Symbology> formats = allSymbologies();
    // Chooses the camera when none runs (falling back to the system's default).
    CameraFacing facing = CameraFacing::Back;
    // Absent: off for a new start, unchanged for a running camera.
    std::optional<bool> torchOn;
    std::optional<double> zoomScale; // 0 to 1
};

// Reads the barcodes of `formats` inside `window` (in the frame's pixels).
using BarcodeReader = std::function<QList<DetectedBarcode>(const QImage &frame, const QRect &window,
                                                           const QList<Symbology> &formats)>;

// The camera and the decoder of a session, which come from one place: the
// camera module in the product.
struct CameraMachinery {
    std::unique_ptr<FrameSource> source;
    BarcodeReader read;
};

// What the application learns about the running camera.
struct SessionInfo {
    qint64 textureId = 0;
    QSize frameSize;
    QString cameraName;
    CameraFacing facing = CameraFacing::Unknown;
    bool torchSupported = false;
    bool torchOn = false;
    bool zoomSupported = false;
    double zoomScale = 0;
};

// One camera with barcode detection: frames go to a texture for the
// application to draw, and, one at a time, to the decoder. Everything runs
// on the event loop; failures are engine::PlatformException with the codes
// of the channel contract and of scanner_protocol.h.
class CameraSession : public QObject {
    Q_OBJECT
public:
    using DecodeHook = std::function<QList<DetectedBarcode>(const QImage &frame, const QRect &window)>;
    // Throws engine::PlatformException when the machinery cannot be had;
    // the start fails with it, and the next start asks again.
    using MachineryFactory = std::function<CameraMachinery()>;

    CameraSession(CameraMachinery machinery, engine::TextureRegistry *textures, QObject *parent = nullptr);
    // The machinery is made on the first start: the system's camera
    // machinery loads only once a camera is wanted, not when the plug-in
    // registers.
    CameraSession(MachineryFactory makeMachinery, engine::TextureRegistry *textures,
                  QObject *parent = nullptr);
    ~CameraSession() override;

    // Null until the first start when the session makes its machinery.
    FrameSource *source() const { return m_source.get(); }
    bool isRunning() const { return m_state == State::Running; }
    // 0 while no camera is started.
    qint64 textureId() const { return m_textureId; }
    SessionInfo info() const;

    // Resolves once the camera delivers its first picture. Calling it while
    // the camera runs only applies the options.
    QCoro::Task<SessionInfo> start(StartOptions options);
    // Releases the camera and its texture; a start still under way fails
    // with "camera-stopped". No detection is reported after this returns.
    void stop();
    // Moves to the next camera (the other facing where known), keeping the
    // texture, the torch where the new camera has one and the zoom scale.
    QCoro::Task<SessionInfo> switchCamera();
    // Returns whether the torch is on afterwards.
    bool toggleTorch();
    void setZoomScale(double scale);
    void setScanWindow(std::optional<ScanWindow> window) { m_window = std::move(window); }

    // Replaces the decoding step, for tests and benchmarks.
    void setDecodeHook(DecodeHook hook) { m_decodeHook = std::move(hook); }
    // How long a start may wait for the first picture before it fails.
    void setStartTimeout(int milliseconds) { m_startTimer.setInterval(milliseconds); }

Q_SIGNALS:
    void barcodesDetected(const QList<DetectedBarcode> &barcodes);
    // A running camera stopped without being asked: it broke, was unplugged,
    // or the camera switched to did not start. A failed start only fails
    // its call.
    void failed(const QString &code, const QString &message);

private:
    enum class State { Stopped, Starting, Running };
    struct StartGate;

    std::shared_ptr<StartGate> beginStart(const CameraDescription &camera, bool replacesRunning);
    QCoro::Task<SessionInfo> awaitRunning(std::shared_ptr<StartGate> gate);
    FrameSource *ensureSource();
    void adopt(CameraMachinery machinery);
    void onSourceActive(bool active);
    void onSourceFailed(const QString &message);
    void failCamera(const QString &code, const QString &message);
    void onFrame(const QImage &frame);
    void decodeNext();
    void shutDown();
    void applyRequestedControls();
    void requireRunning() const;
    bool zoomSupported() const;
    int currentCameraIndex(const QList<CameraDescription> &cameras) const;

    MachineryFactory m_makeMachinery;
    std::unique_ptr<FrameSource> m_source;
    BarcodeReader m_read;
    QPointer<engine::TextureRegistry> m_textures;
    State m_state = State::Stopped;
    std::shared_ptr<StartGate> m_gate;
    qint64 m_textureId = 0;
    CameraDescription m_camera;
    QSize m_frameSize;
    bool m_switching = false; // a start that replaces a running camera
    QTimer m_startTimer;

    bool m_requestedTorch = false;
    double m_requestedZoom = 0;
    double m_zoomScale = 0;

    std::optional<ScanWindow> m_window;
    QList<Symbology> m_formats = allSymbologies();
    DecodeHook m_decodeHook;
    QImage m_pendingFrame;
    bool m_decoding = false;
    int m_decodePauseMs = 0;
    QTimer m_decodeTimer;
};

} // namespace quorvel::plugins::barcode_scanner
