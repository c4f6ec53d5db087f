#pragma once

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QString>

#include <optional>

// Field readers for the record readers. A key whose value is null counts as
// absent everywhere. A value of the wrong kind throws TypeError naming the key.
namespace quorvel::app::json {

// The value under the key, or none when it is absent or null.
std::optional<QCborValue> field(const QCborMap &map, const QString &key);

QString requireText(const QCborMap &map, const QString &key);
std::optional<QString> optionalText(const QCborMap &map, const QString &key);
// Integer: a number written without fraction or exponent. 25.0 is refused.
std::optional<qint64> optionalInteger(const QCborMap &map, const QString &key);
// Any number; a fraction is truncated toward zero (saturating at the 64-bit limits).
std::optional<qint64> optionalTruncatedNumber(const QCborMap &map, const QString &key);
std::optional<double> optionalNumber(const QCborMap &map, const QString &key);
std::optional<bool> optionalBool(const QCborMap &map, const QString &key);
std::optional<QCborArray> optionalList(const QCborMap &map, const QString &key);
std::optional<QCborMap> optionalMap(const QCborMap &map, const QString &key);

// Whole values, for responses: `what` names the value in the error.
QCborMap requireMap(const QCborValue &value, const QString &what);
QCborArray requireList(const QCborValue &value, const QString &what);

// Instants cross the wire as integer milliseconds since the epoch. The
// representable range is ±8,640,000,000,000,000 ms; beyond it RangeError.
inline constexpr qint64 kMaxMillisecondsSinceEpoch = 8'640'000'000'000'000;
QDateTime localDateTimeFromMillis(qint64 milliseconds, const QString &name);
// The floor of the instant's microseconds divided by 1000; QDateTime holds
// whole milliseconds, so that is its millisecond count.
qint64 millisSinceEpoch(const QDateTime &instant);

} // namespace quorvel::app::json
