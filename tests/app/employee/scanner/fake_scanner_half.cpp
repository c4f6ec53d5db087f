/*
 * Plays the native half of the barcode scanner for tests. A method channel handler records each
 * call, answers with an error when failures or failNextStartWith call for one, and otherwise gives
 * fixed answers to start, toggleTorch and switchCamera and an empty success to any other method.
 * An event channel keeps the listener's sink in the shared m_sink, which detect and fail write to,
 * and a cancel empties it again. A further channel on test/flush answers every call at once, and
 * flushChannels uses those round trips to let queued messages arrive.
 */
#include "tests/app/employee/scanner/fake_scanner_half.h"

#include "plugins/barcode_scanner/barcode_scanner_channel.h"
#include "tests/support/await.h"

#include "engine/method_channel.h"

#include <QCborArray>
#include <QColor>
#include <QImage>

namespace quorvel::test {

namespace {
namespace bs = plugins::barcode_scanner;
// A channel of its own, handled apart from the scanner's, so flush calls never show up in calls.
const QString kFlushChannel = QStringLiteral("test/flush");
} // namespace

FakeScannerHalf::FakeScannerHalf(engine::BinaryMessenger *native, engine::TextureRegistry *textures)
    : m_textures(textures) {
    engine::MethodChannel(native, QLatin1String(bs::kChannel))
        .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
            // Recorded before the failure checks, so failed calls are counted too.
            calls.append({call.method, call.arguments});
            std::optional<QString> failure;
            if (failures.contains(call.method))
                failure = failures.value(call.method);
            // failNextStartWith takes the place of a failures entry for start and is emptied by
            // std::exchange, so it fails one start only.
            if (call.method == QLatin1String(bs::kStart) && failNextStartWith)
                failure = std::exchange(failNextStartWith, std::nullopt);
            if (failure) {
                // A failure code "no-camera" gives the message "no-camera message".
                result.error(*failure, *failure + QStringLiteral(" message"));
                return;
            }
            if (call.method == QLatin1String(bs::kStart)) {
                // A texture is registered and given one 64x48 frame on the first successful start
                // only; later starts reuse its id, and without a registry the answer carries
                // textureId 7.
                if (m_textures && m_textureId == 0) {
                    m_textureId = m_textures->registerTexture();
                    m_textures->publishFrame(m_textureId, QImage(QSize(64, 48), QImage::Format_RGB32));
                }
                result.success(QCborMap{{QStringLiteral("textureId"), m_textureId == 0 ? 7 : m_textureId},
                                        {QStringLiteral("size"), QCborMap{{QStringLiteral("width"), 1280},
                                                                          {QStringLiteral("height"), 720}}},
                                        {QStringLiteral("torchAvailable"), true}});
            } else if (call.method == QLatin1String(bs::kToggleTorch)) {
                torchOn = !torchOn;
                // Each toggle flips the state and answers with the new one, so the first toggle
                // answers true.
                result.success(torchOn);
            } else if (call.method == QLatin1String(bs::kSwitchCamera)) {
                result.success(QStringLiteral("front"));
            } else {
                result.success();
            }
        });
    engine::StreamHandler stream;
    // Both lambdas hold the same shared_ptr as the fake, so the sink they set or clear is the one
    // detect and fail use.
    stream.onListen = [sink = m_sink](const QCborValue &,
                                      const engine::EventSink &events) -> std::optional<engine::StreamError> {
        *sink = events;
        return std::nullopt;
    };
    stream.onCancel = [sink = m_sink](const QCborValue &) {
        *sink = engine::EventSink();
    };
    engine::EventChannel(native, QLatin1String(bs::kDetectionsChannel)).setStreamHandler(std::move(stream));
    engine::MethodChannel(native, kFlushChannel)
        .setMethodCallHandler(
            [](const engine::MethodCall &, const engine::MethodResult &result) { result.success(); });
}

int FakeScannerHalf::count(const QString &method) const {
    int n = 0;
    for (const FakeScannerCall &call : calls)
        n += call.method == method;
    return n;
}

QStringList FakeScannerHalf::methods() const {
    QStringList list;
    for (const FakeScannerCall &call : calls)
        list.append(call.method);
    return list;
}

QCborValue FakeScannerHalf::lastArguments(const QString &method) const {
    for (auto it = calls.crbegin(); it != calls.crend(); ++it)
        if (it->method == method)
            return it->arguments;
    return QCborValue(nullptr);
}

// Sends one event holding a list of barcodes, each with format code128; an entry without a value
// gives a barcode without a rawValue key.
void FakeScannerHalf::detect(const QList<std::optional<QString>> &rawValues) const {
    QCborArray barcodes;
    for (const std::optional<QString> &raw : rawValues) {
        QCborMap barcode{{QStringLiteral("format"), QStringLiteral("code128")}};
        if (raw)
            barcode.insert(QStringLiteral("rawValue"), *raw);
        barcodes.append(barcode);
    }
    m_sink->success(barcodes);
}

void FakeScannerHalf::fail(const QString &code, const QString &message) const {
    m_sink->error(code, message);
}

void flushChannels(engine::BinaryMessenger *app) {
    // Two round trips: an answer that itself sends a call gets there too.
    for (int i = 0; i < 2; ++i)
        await(engine::MethodChannel(app, kFlushChannel).invokeMethod(QStringLiteral("flush")));
}

} // namespace quorvel::test
