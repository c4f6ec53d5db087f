/*
 * Reads typed values from a parsed CBOR map one key at a time. Each optional reader goes through
 * field(), so a missing key and a null both give nullopt. A value of the wrong kind throws
 * TypeError naming the key and the expected type. The require readers skip the null step, so there
 * a null is a wrong kind. The last two functions convert between wire milliseconds and local
 * QDateTime.
 */
#include "app/core/model/json_read.h"

#include "app/core/model/errors.h"
#include "app/core/model/json.h"

#include <cmath>
#include <limits>

namespace quorvel::app::json {

namespace {

// Every kind error passes through here, and typeName() names what was found.
[[noreturn]] void wrongKind(const QString &expected, const QCborValue &actual, const QString &where) {
    throw TypeError::unexpected(expected, typeName(actual), where);
}

} // namespace

std::optional<QCborValue> field(const QCborMap &map, const QString &key) {
    // value() gives undefined for a missing key, so missing and null both fold into nullopt.
    const QCborValue value = map.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

QString requireText(const QCborMap &map, const QString &key) {
    const QCborValue value = map.value(key);
    // Not routed through field(), so a null or missing key is a type error against "String".
    if (!value.isString())
        wrongKind(QStringLiteral("String"), value, key);
    return value.toString();
}

std::optional<QString> optionalText(const QCborMap &map, const QString &key) {
    const auto value = field(map, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        wrongKind(QStringLiteral("String?"), *value, key);
    return value->toString();
}

std::optional<qint64> optionalInteger(const QCborMap &map, const QString &key) {
    const auto value = field(map, key);
    if (!value)
        return std::nullopt;
    if (!value->isInteger())
        wrongKind(QStringLiteral("int?"), *value, key);
    return value->toInteger();
}

std::optional<double> optionalNumber(const QCborMap &map, const QString &key) {
    const auto value = field(map, key);
    if (!value)
        return std::nullopt;
    // Integers widen to double. Beyond 2^53 that rounds: 2^53 + 1 reads as 2^53.
    if (value->isInteger())
        return double(value->toInteger());
    if (!value->isDouble())
        wrongKind(QStringLiteral("num?"), *value, key);
    return value->toDouble();
}

std::optional<qint64> optionalTruncatedNumber(const QCborMap &map, const QString &key) {
    const auto value = field(map, key);
    if (!value)
        return std::nullopt;
    // Integers pass through unchanged, and only doubles are truncated.
    if (value->isInteger())
        return value->toInteger();
    if (!value->isDouble())
        wrongKind(QStringLiteral("num?"), *value, key);
    // Toward zero: -3.7 gives -3. NaN stays NaN and is reported as a kind error next.
    const double d = std::trunc(value->toDouble());
    // Casting an out-of-range double is undefined; saturate instead.
    if (std::isnan(d))
        wrongKind(QStringLiteral("num?"), *value, key);
    // As a double this bound rounds to 2^63, so 1e19 or infinity saturates to the maximum. The
    // lower bound -2^63 is exact.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

std::optional<bool> optionalBool(const QCborMap &map, const QString &key) {
    const auto value = field(map, key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        wrongKind(QStringLiteral("bool?"), *value, key);
    return value->toBool();
}

std::optional<QCborArray> optionalList(const QCborMap &map, const QString &key) {
    const auto value = field(map, key);
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        wrongKind(QStringLiteral("List?"), *value, key);
    return value->toArray();
}

std::optional<QCborMap> optionalMap(const QCborMap &map, const QString &key) {
    const auto value = field(map, key);
    if (!value)
        return std::nullopt;
    if (!value->isMap())
        wrongKind(QStringLiteral("Map?"), *value, key);
    return value->toMap();
}

QCborMap requireMap(const QCborValue &value, const QString &what) {
    if (!value.isMap())
        wrongKind(QStringLiteral("Map"), value, what);
    return value.toMap();
}

QCborArray requireList(const QCborValue &value, const QString &what) {
    if (!value.isArray())
        wrongKind(QStringLiteral("List"), value, what);
    return value.toArray();
}

QDateTime localDateTimeFromMillis(qint64 milliseconds, const QString &name) {
    // Bounds are inclusive: ±8,640,000,000,000,000 pass, and one more throws RangeError carrying
    // the name, the value and both limits.
    if (milliseconds > kMaxMillisecondsSinceEpoch || milliseconds < -kMaxMillisecondsSinceEpoch)
        throw RangeError(name, milliseconds, -kMaxMillisecondsSinceEpoch, kMaxMillisecondsSinceEpoch);
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::LocalTime);
}

qint64 millisSinceEpoch(const QDateTime &instant) {
    return instant.toMSecsSinceEpoch();
}

} // namespace quorvel::app::json
