/*
 * Shared call path of the application halves. call builds a MethodChannel on the given messenger
 * and awaits invokeMethod. callAndRead and callForEffect build on it. The readers turn common CBOR
 * reply shapes into optionals, which callAndRead turns into a bad-reply error when they come back
 * empty.
 */
#include "app/core/platform/platform_call.h"

#include "engine/errors.h"
#include "engine/method_channel.h"

#include <QCborMap>

namespace quorvel::app::platform_call {

// Because this is a coroutine, the MissingPluginException for a null messenger travels through the
// returned task to whoever awaits it.
QCoro::Task<QCborValue> call(engine::BinaryMessenger *messenger, QString channel, QString method,
                             QCborValue arguments) {
    if (!messenger)
        throw engine::MissingPluginException(channel, method);
    // The channel is a local of this frame, and the frame stays alive until the awaited reply
    // arrives.
    const engine::MethodChannel methodChannel(messenger, channel);
    QCoro::Task<QCborValue> pending = methodChannel.invokeMethod(method, arguments);
    QCborValue reply = co_await pending;
    co_return reply;
}

// The method comes first, for example "Unexpected answer to status on quorvel/permissions.".
void throwBadReply(const QString &channel, const QString &method) {
    throw engine::PlatformException(QStringLiteral("bad-reply"),
                                    QStringLiteral("Unexpected answer to %1 on %2.").arg(method, channel));
}

// Only the reply is dropped; a failure of call still reaches the caller.
QCoro::Task<> callForEffect(engine::BinaryMessenger *messenger, QString channel, QString method,
                            QCborValue arguments) {
    QCoro::Task<QCborValue> pending = call(messenger, channel, method, arguments);
    co_await pending;
}

std::optional<bool> readFlag(const QCborValue &reply) {
    return reply.isBool() ? std::optional<bool>(reply.toBool()) : std::nullopt;
}

std::optional<QString> readText(const QCborValue &reply) {
    return reply.isString() ? std::optional<QString>(reply.toString()) : std::nullopt;
}

namespace {
// Integers are accepted and widened, so {x: 3, y: 4.5} reads as QPointF(3, 4.5). A missing key or
// a non-number value gives none.
std::optional<double> number(const QCborMap &map, const char *key) {
    const QCborValue value = map.value(QLatin1String(key));
    if (value.isInteger() || value.isDouble())
        return value.toDouble();
    return std::nullopt;
}
} // namespace

// A reply that is not a map gives an empty map, so both lookups miss and the result is none.
std::optional<QPointF> readPoint(const QCborValue &reply) {
    const QCborMap map = reply.toMap();
    const std::optional<double> x = number(map, "x");
    const std::optional<double> y = number(map, "y");
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

std::optional<QSizeF> readSize(const QCborValue &reply) {
    const QCborMap map = reply.toMap();
    const std::optional<double> width = number(map, "width");
    const std::optional<double> height = number(map, "height");
    if (!width || !height)
        return std::nullopt;
    return QSizeF(*width, *height);
}

} // namespace quorvel::app::platform_call
