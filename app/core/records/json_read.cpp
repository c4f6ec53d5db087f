/*
 * Implements the records' field readers and instant readers. Every typed reader starts from find,
 * which treats an absent, null or undefined value as none and reads the value's type once. A
 * present value of another kind goes to wrongKind, which throws TypeError naming the expected
 * kind, the actual kind and the key. Every instant passes through instantFromMillis, so each range
 * check and each RangeError comes from that one function.
 */
#include "app/core/records/json_read.h"

namespace quorvel::app::records {

Instant instantFromMillis(qint64 milliseconds, const QString &name) {
    constexpr qint64 limit = json::kMaxMillisecondsSinceEpoch;
    // The bounds themselves are accepted; one millisecond beyond either bound throws.
    if (milliseconds > limit || milliseconds < -limit)
        throw RangeError(name, milliseconds, -limit, limit);
    return Instant::fromMSecsSinceEpoch(milliseconds);
}

std::optional<Fields::Found> Fields::find(QLatin1String key) const {
    const auto it = m_map.constFind(key);
    if (it == m_map.constEnd())
        return std::nullopt;
    const QCborValueConstRef value = it.value();
    const QCborValue::Type type = value.type();
    // CBOR undefined counts as null, so neither ever reaches a typed reader.
    if (type == QCborValue::Null || type == QCborValue::Undefined)
        return std::nullopt;
    return Found{value, type};
}

// Being [[noreturn]] lets readers such as optionalBool end on this call without a return
// statement.
void Fields::wrongKind(const char *expected, QCborValueConstRef actual, QLatin1String key) {
    throw TypeError::unexpected(QString::fromLatin1(expected), json::typeName(actual), QString(key));
}

std::optional<QCborValue> Fields::value(QLatin1String key) const {
    // Only this reader builds a QCborValue; the typed readers below read through the reference.
    if (const std::optional<Found> found = find(key))
        return QCborValue(found->value);
    return std::nullopt;
}

QString Fields::requiredText(QLatin1String key) const {
    const std::optional<Found> found = find(key);
    // Absent and null are reported alike, as a Null where a String was expected.
    if (!found)
        throw TypeError::unexpected(QStringLiteral("String"), QStringLiteral("Null"), QString(key));
    if (found->type != QCborValue::String)
        wrongKind("String", found->value, key);
    return found->value.toString();
}

std::optional<QString> Fields::optionalText(QLatin1String key) const {
    const std::optional<Found> found = find(key);
    if (!found)
        return std::nullopt;
    // The trailing "?" marks the optional reader in the error text, for example "String?" against
    // "String" in requiredText.
    if (found->type != QCborValue::String)
        wrongKind("String?", found->value, key);
    return found->value.toString();
}

std::optional<bool> Fields::optionalBool(QLatin1String key) const {
    const std::optional<Found> found = find(key);
    if (!found)
        return std::nullopt;
    if (found->type == QCborValue::True)
        return true;
    if (found->type == QCborValue::False)
        return false;
    wrongKind("bool?", found->value, key);
}

std::optional<qint64> Fields::optionalInteger(QLatin1String key) const {
    const std::optional<Found> found = find(key);
    if (!found)
        return std::nullopt;
    if (found->type != QCborValue::Integer)
        wrongKind("int?", found->value, key);
    return found->value.toInteger();
}

std::optional<double> Fields::optionalNumber(QLatin1String key) const {
    const std::optional<Found> found = find(key);
    if (!found)
        return std::nullopt;
    // An integer is converted to double, so beyond 2^53 neighbouring integers can give the same
    // number.
    if (found->type == QCborValue::Integer)
        return double(found->value.toInteger());
    if (found->type != QCborValue::Double)
        wrongKind("num?", found->value, key);
    return found->value.toDouble();
}

std::optional<qint64> Fields::optionalTruncated(QLatin1String key) const {
    const std::optional<Found> found = find(key);
    if (!found)
        return std::nullopt;
    if (found->type == QCborValue::Integer)
        return found->value.toInteger();
    if (found->type != QCborValue::Double)
        wrongKind("num?", found->value, key);
    // For example, 2.9 gives 2 and -2.9 gives -2; an integer is returned unchanged.
    return json::truncateTowardZero(found->value.toDouble());
}

std::optional<QCborArray> Fields::optionalList(QLatin1String key) const {
    const std::optional<Found> found = find(key);
    if (!found)
        return std::nullopt;
    if (found->type != QCborValue::Array)
        wrongKind("List?", found->value, key);
    return found->value.toArray();
}

std::optional<Instant> Fields::optionalInstant(QLatin1String key) const {
    // Only an integer count is an instant here; a double throws TypeError from optionalInteger
    // rather than being truncated.
    if (const std::optional<qint64> milliseconds = optionalInteger(key))
        return instantFromMillis(*milliseconds, QString(key));
    return std::nullopt;
}

Instant Fields::requiredInstant(QLatin1String key) const {
    const std::optional<Found> found = find(key);
    if (!found)
        throw TypeError::unexpected(QStringLiteral("int"), QStringLiteral("Null"), QString(key));
    if (found->type != QCborValue::Integer)
        wrongKind("int", found->value, key);
    return instantFromMillis(found->value.toInteger(), QString(key));
}

Instant requiredInstant(const json::Field &field, QLatin1String key) {
    // The free functions apply the same range check to json::Field values, with the integer read
    // by the model's readers and their rules.
    return instantFromMillis(json::requiredInteger(field, key), QString(key));
}

std::optional<Instant> optionalInstant(const json::Field &field, QLatin1String key) {
    if (const std::optional<qint64> milliseconds = json::optionalInteger(field, key))
        return instantFromMillis(*milliseconds, QString(key));
    return std::nullopt;
}

} // namespace quorvel::app::records
