/*
 * Encodes and decodes engine messages as CBOR and limits values to a fixed set of kinds. supported
 * checks a value recursively up to a depth limit. Every encoder runs that check and replaces an
 * unsupported value with null, while decodeValue rejects such a value outright. Method calls and
 * replies build on decodeValue and then check for the expected map or list shape.
 */
#include "engine/codec.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>

namespace quorvel::engine {

namespace {

// Depth is 0 at the top, so anything nested more than 64 levels down is refused; this also bounds
// the recursion.
constexpr int kMaxDepth = 64;

bool supported(const QCborValue &value, int depth) {
    if (depth > kMaxDepth)
        return false;
    switch (value.type()) {
    case QCborValue::Null:
    case QCborValue::False:
    case QCborValue::True:
    case QCborValue::Integer:
    case QCborValue::Double:
    case QCborValue::String:
    case QCborValue::ByteArray:
        return true;
    case QCborValue::Array: {
        const QCborArray array = value.toArray();
        for (const QCborValue &item : array)
            if (!supported(item, depth + 1))
                return false;
        return true;
    }
    case QCborValue::Map: {
        const QCborMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            if (!supported(it.key(), depth + 1) || !supported(it.value(), depth + 1))
                return false;
        return true;
    }
    // Tags, undefined, simple values and Qt's extended types such as dates and URLs are refused
    // here.
    default:
        return false;
    }
}

} // namespace

bool isSupportedValue(const QCborValue &value) {
    return supported(value, 0);
}

QByteArray encodeValue(const QCborValue &value) {
    // Unsupported kinds go out as null, so the receiver never sees them.
    return isSupportedValue(value) ? value.toCbor() : QCborValue(nullptr).toCbor();
}

std::optional<QCborValue> decodeValue(const QByteArray &message) {
    // An empty message means no handler answered, so it is never a value.
    if (message.isEmpty())
        return std::nullopt;
    QCborStreamReader reader(message);
    const QCborValue value = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError)
        return std::nullopt;
    // Trailing data leaves the reader short of the end; for example, two encoded nulls take two
    // bytes, but reading stops at offset 1.
    if (reader.currentOffset() != message.size())
        return std::nullopt;
    if (!isSupportedValue(value))
        return std::nullopt;
    return value;
}

QByteArray encodeMethodCall(const MethodCall &call) {
    QCborMap map;
    map.insert(QStringLiteral("method"), call.method);
    map.insert(QStringLiteral("args"),
               isSupportedValue(call.arguments) ? call.arguments : QCborValue(nullptr));
    return QCborValue(map).toCbor();
}

std::optional<MethodCall> decodeMethodCall(const QByteArray &message) {
    const auto value = decodeValue(message);
    if (!value || !value->isMap())
        return std::nullopt;
    const QCborMap map = value->toMap();
    const QCborValue method = map.value(QStringLiteral("method"));
    if (!method.isString())
        return std::nullopt;
    // A missing "args" key yields an undefined value, not null.
    return MethodCall{method.toString(), map.value(QStringLiteral("args"))};
}

QByteArray encodeSuccessReply(const QCborValue &result) {
    // Tag 0 marks success, followed by exactly one result.
    QCborArray array{0, isSupportedValue(result) ? result : QCborValue(nullptr)};
    return QCborValue(array).toCbor();
}

QByteArray encodeErrorReply(const QString &code, const QString &message, const QCborValue &details) {
    QCborArray array{1, code, message, isSupportedValue(details) ? details : QCborValue(nullptr)};
    return QCborValue(array).toCbor();
}

std::optional<MethodReply> decodeReply(const QByteArray &message) {
    const auto value = decodeValue(message);
    if (!value || !value->isArray())
        return std::nullopt;
    const QCborArray array = value->toArray();
    if (array.isEmpty() || !array.at(0).isInteger())
        return std::nullopt;
    const qint64 tag = array.at(0).toInteger();
    if (tag == 0 && array.size() == 2)
        return MethodReply{true, array.at(1), {}, {}, {}};
    // An error needs exactly four elements. The message may be null, which toString turns into an
    // empty string.
    if (tag == 1 && array.size() == 4 && array.at(1).isString() &&
        (array.at(2).isString() || array.at(2).isNull()))
        return MethodReply{false, {}, array.at(1).toString(), array.at(2).toString(), array.at(3)};
    return std::nullopt;
}

} // namespace quorvel::engine
