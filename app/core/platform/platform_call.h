#pragma once

#include <QCborValue>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

// What the application halves share to call their native halves and read
// the answers. Not for screens: they use the halves' own classes.
namespace quorvel::app::platform_call {

// Calls a method of a native half. Without a messenger the call fails as a
// channel without native half does, with engine::MissingPluginException.
QCoro::Task<QCborValue> call(engine::BinaryMessenger *messenger, QString channel, QString method,
                             QCborValue arguments = QCborValue(nullptr));

// An answer of an unexpected shape: engine::PlatformException "bad-reply".
[[noreturn]] void throwBadReply(const QString &channel, const QString &method);

// Calls and reads the answer with `reader`, which gives none for an answer
// of the wrong shape.
template <typename T> using Reader = std::optional<T> (*)(const QCborValue &reply);

template <typename T>
QCoro::Task<T> callAndRead(engine::BinaryMessenger *messenger, QString channel, QString method,
                           QCborValue arguments, Reader<T> reader) {
    QCoro::Task<QCborValue> pending = call(messenger, channel, method, arguments);
    const QCborValue reply = co_await pending;
    std::optional<T> value = reader(reply);
    if (!value)
        throwBadReply(channel, method);
    co_return std::move(*value);
}

// Calls and drops the answer.
QCoro::Task<> callForEffect(engine::BinaryMessenger *messenger, QString channel, QString method,
                            QCborValue arguments = QCborValue(nullptr));

// Readers of common answers.
std::optional<bool> readFlag(const QCborValue &reply);
std::optional<QString> readText(const QCborValue &reply);
std::optional<QPointF> readPoint(const QCborValue &reply); // {x, y}
std::optional<QSizeF> readSize(const QCborValue &reply);   // {width, height}

} // namespace quorvel::app::platform_call
