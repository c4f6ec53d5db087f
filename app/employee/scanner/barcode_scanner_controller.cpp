/*
 * Drives a native barcode scanner through a binary messenger: start, stop, scan area, torch,
 * camera and zoom are method calls on one channel with CBOR arguments, and detections arrive on a
 * separate event channel. Each detection event is turned into a list of ScannedBarcode values and
 * emitted as detected(). start() records that the scanner was requested, so the destructor can
 * send a stop even when stop() was never called.
 */
#include "app/employee/scanner/barcode_scanner_controller.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"
#include "plugins/barcode_scanner/barcode_scanner_channel.h"

#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include <QCborArray>
#include <QCborMap>

namespace quorvel::app {

namespace {

namespace bs = plugins::barcode_scanner;

// Channel, method and key names are Latin-1 C strings turned into QString.
QString key(const char *name) {
    return QLatin1String(name);
}

QString channelName() {
    return key(bs::kChannel);
}

// The scan window and the view size are sent as nested maps, so the native side gets both the
// rectangle and the size it is measured against.
QCborMap scanAreaArguments(const ScanArea &area) {
    return QCborMap{
        {key(bs::kArgScanWindow), QCborMap{{key(bs::kKeyLeft), area.window.left()},
                                           {key(bs::kKeyTop), area.window.top()},
                                           {key(bs::kKeyWidth), area.window.width()},
                                           {key(bs::kKeyHeight), area.window.height()}}},
        {key(bs::kArgViewSize), QCborMap{{key(bs::kKeyWidth), area.viewSize.width()},
                                         {key(bs::kKeyHeight), area.viewSize.height()}}},
    };
}

std::optional<ScannerStartInfo> readStartInfo(const QCborValue &reply) {
    // Anything other than a map with an integer texture id is an unreadable reply, reported as
    // nullopt.
    if (!reply.isMap())
        return std::nullopt;
    const QCborMap map = reply.toMap();
    const QCborValue id = map.value(key(bs::kKeyTextureId));
    if (!id.isInteger())
        return std::nullopt;
    ScannerStartInfo info;
    info.textureId = id.toInteger();
    // A missing size reads as an empty map, giving a 0 by 0 picture size instead of a failure.
    const QCborMap size = map.value(key(bs::kKeySize)).toMap();
    info.pictureSize =
        QSizeF(size.value(key(bs::kKeyWidth)).toDouble(), size.value(key(bs::kKeyHeight)).toDouble());
    // A missing torch flag reads as false.
    info.torchAvailable = map.value(key(bs::kKeyTorchAvailable)).toBool();
    return info;
}

} // namespace

BarcodeScannerController::BarcodeScannerController(QObject *parent)
    : BarcodeScannerController(Platform::messenger(), Platform::textures(), parent) {}

BarcodeScannerController::BarcodeScannerController(engine::BinaryMessenger *messenger, QObject *textures,
                                                   QObject *parent)
    : QObject(parent)
    , m_messenger(messenger)
    , m_textures(textures) {
    // Without a messenger there is no native half: every call fails as a
    // channel without one does, and no detection ever arrives.
    if (!m_messenger)
        return;
    // Detections are subscribed once per controller, before any start call, so events sent right
    // after starting are not missed.
    m_subscription = engine::EventChannel(m_messenger, key(bs::kDetectionsChannel)).listen(this);
    connect(m_subscription, &engine::EventSubscription::event, this, &BarcodeScannerController::deliver);
    connect(m_subscription, &engine::EventSubscription::error, this,
            [this](const QString &code, const QString &message, const QCborValue &) {
                // A missing native half shows in the start call's failure.
                if (code != QLatin1String("missing-plugin"))
                    Q_EMIT failed(code, message);
            });
}

BarcodeScannerController::~BarcodeScannerController() {
    // The subscription is deleted first so no detection is delivered while the controller is being
    // destroyed.
    delete m_subscription.data();
    // The stop is sent only when start was ever requested, and its reply is ignored because
    // nothing is left to receive it.
    if (m_startRequested && m_messenger)
        engine::MethodChannel(m_messenger, channelName())
            .invokeMethod(key(bs::kStop), QCborValue(nullptr), [](const engine::MethodReply &, bool) {});
}

// The five formats sent with every start call.
QStringList BarcodeScannerController::formats() {
    return {key(bs::kFormatCode128), key(bs::kFormatCode39), key(bs::kFormatEan13), key(bs::kFormatEan8),
            key(bs::kFormatUpcA)};
}

QCoro::Task<ScannerStartInfo> BarcodeScannerController::start(std::optional<ScanArea> area) {
    // Without an area the arguments start as an empty map and carry only the format list.
    QCborMap arguments = area ? scanAreaArguments(*area) : QCborMap();
    QCborArray formatList;
    for (const QString &format : formats())
        formatList.append(format);
    arguments.insert(key(bs::kArgFormats), formatList);
    // Set before the call, so even a start that fails or is still pending leads to a stop in the
    // destructor.
    m_startRequested = true;
    QCoro::Task<ScannerStartInfo> call = platform_call::callAndRead<ScannerStartInfo>(
        m_messenger, channelName(), key(bs::kStart), arguments, readStartInfo);
    ScannerStartInfo info = co_await std::move(call);
    co_return info;
}

QCoro::Task<> BarcodeScannerController::stop() {
    QCoro::Task<> call = platform_call::callForEffect(m_messenger, channelName(), key(bs::kStop));
    co_await std::move(call);
}

QCoro::Task<> BarcodeScannerController::updateScanArea(ScanArea area) {
    QCoro::Task<> call = platform_call::callForEffect(m_messenger, channelName(), key(bs::kUpdateScanWindow),
                                                      scanAreaArguments(area));
    co_await std::move(call);
}

QCoro::Task<bool> BarcodeScannerController::toggleTorch() {
    // readFlag turns the reply into the torch state after toggling.
    QCoro::Task<bool> call = platform_call::callAndRead<bool>(
        m_messenger, channelName(), key(bs::kToggleTorch), QCborValue(nullptr), platform_call::readFlag);
    const bool on = co_await std::move(call);
    co_return on;
}

QCoro::Task<QString> BarcodeScannerController::switchCamera() {
    // The reply names the camera facing now in use.
    QCoro::Task<QString> call = platform_call::callAndRead<QString>(
        m_messenger, channelName(), key(bs::kSwitchCamera), QCborValue(nullptr), platform_call::readText);
    QString facing = co_await std::move(call);
    co_return facing;
}

QCoro::Task<> BarcodeScannerController::setZoomScale(double zoom) {
    QCoro::Task<> call = platform_call::callForEffect(m_messenger, channelName(), key(bs::kSetZoomScale),
                                                      QCborMap{{key(bs::kArgZoom), zoom}});
    co_await std::move(call);
}

void BarcodeScannerController::deliver(const QCborValue &event) {
    QList<ScannedBarcode> barcodes;
    // A non-array event yields an empty list, and detected() still fires with it.
    for (const QCborValue &item : event.toArray()) {
        const QCborMap map = item.toMap();
        ScannedBarcode barcode;
        const QCborValue raw = map.value(key(bs::kKeyRawValue));
        // A raw value that is not a string leaves rawValue empty instead of failing the whole
        // event.
        if (raw.isString())
            barcode.rawValue = raw.toString();
        // A missing format reads as an empty string.
        barcode.format = map.value(key(bs::kKeyFormat)).toString();
        barcodes.append(barcode);
    }
    Q_EMIT detected(barcodes);
}

} // namespace quorvel::app
