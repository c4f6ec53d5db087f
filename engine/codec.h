#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QString>

#include <optional>

namespace quorvel::engine {

// The engine's standard message encoding. Every value that crosses between
// the App library and a native plug-in is an encoded copy of a QCborValue of
// one of these kinds: null, flag, integer, real, text, bytes, list, map (and
// any nesting of them). Anything else is refused, by both directions.
QByteArray encodeValue(const QCborValue &value);

// Returns nothing for a message that is not exactly one well-formed value of
// the kinds above (trailing bytes, tags, undefined and other simple values).
std::optional<QCborValue> decodeValue(const QByteArray &message);

// True when the value, and everything nested in it, is of a supported kind.
bool isSupportedValue(const QCborValue &value);

// A method call travels as a map {"method": text, "args": value}.
struct MethodCall {
    QString method;
    QCborValue arguments;
};
QByteArray encodeMethodCall(const MethodCall &call);
std::optional<MethodCall> decodeMethodCall(const QByteArray &message);

// A reply is a list: [0, result] on success, [1, code, message, details] on
// failure. An empty reply means that no handler answered the channel.
struct MethodReply {
    bool ok = true;
    QCborValue result;
    QString errorCode;
    QString errorMessage;
    QCborValue errorDetails;
};
QByteArray encodeSuccessReply(const QCborValue &result);
QByteArray encodeErrorReply(const QString &code, const QString &message, const QCborValue &details = {});
std::optional<MethodReply> decodeReply(const QByteArray &message);

} // namespace quorvel::engine
