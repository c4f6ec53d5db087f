#pragma once

#include "engine/binary_messenger.h"
#include "engine/event_channel.h"
#include "engine/texture_registry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// One barcode of a detection event.
struct ScannedBarcode {
    std::optional<QString> rawValue; // absent when the code holds no text
    QString format;

    bool operator==(const ScannedBarcode &) const = default;
};

// Where codes are read: a rectangle of the camera view, in the view's
// logical pixels, and the view's size (the picture covers the view).
struct ScanArea {
    QRectF window;
    QSizeF viewSize;

    bool operator==(const ScanArea &) const = default;
};

struct ScannerStartInfo {
    qint64 textureId = 0;
    QSizeF pictureSize;
    bool torchAvailable = false;
};

// Application half of the camera barcode scanner: the camera's controls on
// its method channel and the detections on its event channel, for the five
// symbologies of serial-number labels (Code 128, Code 39, EAN-13, EAN-8,
// UPC-A). Failures arrive as engine::PlatformException, or
// engine::MissingPluginException where no native half answers. Destroying
// the controller releases the camera: it stops it without waiting and ends
// the subscription.
class BarcodeScannerController : public QObject {
    Q_OBJECT
public:
    // On Platform::messenger() and Platform::textures().
    explicit BarcodeScannerController(QObject *parent = nullptr);
    BarcodeScannerController(engine::BinaryMessenger *messenger, QObject *textures,
                             QObject *parent = nullptr);
    ~BarcodeScannerController() override;

    static QStringList formats();

    // Where the camera pictures are drawn from (may be null).
    // The engine's texture registry (see Platform::textures), or null.
    QObject *textures() const { return m_textures; }

    QCoro::Task<ScannerStartInfo> start(std::optional<ScanArea> area);
    QCoro::Task<> stop();
    QCoro::Task<> updateScanArea(ScanArea area);
    // The torch's new state.
    QCoro::Task<bool> toggleTorch();
    // The facing now in use.
    QCoro::Task<QString> switchCamera();
    QCoro::Task<> setZoomScale(double zoom);

Q_SIGNALS:
    void detected(const QList<ScannedBarcode> &barcodes);
    // The running camera failed (error event of the detection stream).
    void failed(const QString &code, const QString &message);

private:
    void deliver(const QCborValue &event);

    QPointer<engine::BinaryMessenger> m_messenger;
    QPointer<QObject> m_textures;
    QPointer<engine::EventSubscription> m_subscription;
    bool m_startRequested = false;
};

} // namespace quorvel::app
