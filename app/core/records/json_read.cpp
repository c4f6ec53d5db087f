#include "app/core/records/json_read.h"

#include <cmath>
#include <limits>

namespace quorvel::app::records {

Instant instantFromMillis(qint64 milliseconds, const QString &name)
{
    constexpr qint64 limit = json::kMaxMillisecondsSinceEpoch;
    if (milliseconds > limit || milliseconds < -limit)
        throw RangeError(name, milliseconds, -limit, limit);
    return Instant::fromMSecsSinceEpoch(milliseconds);
}

std::optional<Instant> optionalInstant(const QCborMap &json, const QString &key)
{
    if (const std::optional<qint64> milliseconds = json::optionalInteger(json, key))
        return instantFromMillis(*milliseconds, key);
    return std::nullopt;
}

Instant requiredInstant(const QCborMap &json, const QString &key)
{
    const QCborValue value = json.value(key);
    if (!value.isInteger())
        throw TypeError::unexpected(QStringLiteral("int"), json::typeName(value), key);
    return instantFromMillis(value.toInteger(), key);
}

qint64 truncateTowardZero(double value)
{
    // Casting a real outside the 64-bit range is undefined.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    if (value >= kTwoTo63)
        return std::numeric_limits<qint64>::max();
    if (value < -kTwoTo63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

QString TextPool::intern(QString text)
{
    if (text.isEmpty())
        return text;
    const auto found = m_texts.constFind(text);
    if (found != m_texts.constEnd())
        return *found;
    if (m_texts.size() < kCapacity)
        m_texts.insert(text);
    return text;
}

} // namespace quorvel::app::records
