/*
 * Converts between instants and local wall-clock milliseconds while asking the system zone as
 * rarely as possible. quarterOffset asks Qt for one quarter hour's offset and caches it, with
 * separate caches for each direction. offsetAt first checks whether the quarter's whole day shares
 * one offset, and if so answers from the day cache. msecsOf goes from a wall clock to an instant
 * and wallOf from an instant to a wall clock; dateOf and timeOf read the wall value back through a
 * UTC QDateTime.
 */
#include "app/admin/common/local_clock.h"

namespace quorvel::app::admin {

namespace {

constexpr qint64 kQuarterMs = 15 * 60 * 1000;
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
const qint64 kEpochDay = QDate(1970, 1, 1).toJulianDay();

constexpr qint64 kQuartersPerDay = kDayMs / kQuarterMs;

// Rounds toward negative infinity so instants before 1970 fall into the right quarter:
// floorDiv(-1, 900000) gives -1, not 0.
qint64 floorDiv(qint64 value, qint64 divisor) {
    return value >= 0 ? value / divisor : -((-value - 1) / divisor) - 1;
}

qint64 quarterOf(qint64 msecs) {
    return floorDiv(msecs, kQuarterMs);
}

// The wall clock a date and a time show, as milliseconds of a UTC clock.
qint64 wallMsecs(QDate date, QTime time) {
    // Days are counted from the day of the Unix epoch, so 1970-01-01 at 00:00 gives 0.
    return (date.toJulianDay() - kEpochDay) * kDayMs + time.msecsSinceStartOfDay();
}

} // namespace

qint64 LocalClock::offsetAt(qint64 quarter, bool fromWall) {
    QHash<qint64, std::optional<qint64>> &days = fromWall ? m_wallDays : m_utcDays;
    const qint64 day = floorDiv(quarter, kQuartersPerDay);
    auto known = days.constFind(day);
    if (known == days.cend()) {
        const qint64 start = quarterOffset(day * kQuartersPerDay, fromWall);
        const qint64 end = quarterOffset((day + 1) * kQuartersPerDay, fromWall);
        // A day whose start and end offsets differ is stored as nullopt, and every quarter of that
        // day then goes to quarterOffset.
        known = days.insert(day, start == end ? std::optional(start) : std::nullopt);
    }
    return known->has_value() ? **known : quarterOffset(quarter, fromWall);
}

qint64 LocalClock::quarterOffset(qint64 quarter, bool fromWall) {
    QHash<qint64, qint64> &offsets = fromWall ? m_wallOffsets : m_utcOffsets;
    const auto known = offsets.constFind(quarter);
    if (known != offsets.cend())
        return *known;
    qint64 offset = 0;
    if (fromWall) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(quarter * kQuarterMs, Qt::UTC);
        // The quarter's UTC date and time are read as a local wall clock, and the offset is that
        // wall value minus the instant Qt resolves it to.
        const QDateTime local(start.date(), start.time(), Qt::LocalTime);
        offset = wallMsecs(local.date(), local.time()) - local.toMSecsSinceEpoch();
    } else {
        // offsetFromUtc counts seconds, hence the factor of 1000.
        offset = qint64(QDateTime::fromMSecsSinceEpoch(quarter * kQuarterMs, Qt::LocalTime).offsetFromUtc()) *
                 1000;
    }
    offsets.insert(quarter, offset);
    return offset;
}

qint64 LocalClock::msecsOf(const QDateTime &dateTime) {
    // Invalid and non-local values go straight to Qt, because only a local time spec needs the
    // zone.
    if (!dateTime.isValid() || dateTime.timeSpec() != Qt::LocalTime)
        return dateTime.toMSecsSinceEpoch();
    return msecsOf(dateTime.date(), dateTime.time());
}

qint64 LocalClock::msecsOf(QDate date, QTime time) {
    const qint64 wall = wallMsecs(date, time);
    // The offset is looked up by the wall quarter in the wall caches; for example, a wall time of
    // 10:07 in a zone one hour ahead of UTC loses 3 600 000 ms.
    return wall - offsetAt(quarterOf(wall), true);
}

qint64 LocalClock::wallOf(const QDateTime &dateTime) {
    if (dateTime.timeSpec() == Qt::LocalTime)
        return wallMsecs(dateTime.date(), dateTime.time());
    const qint64 msecs = dateTime.toMSecsSinceEpoch();
    return msecs + offsetAt(quarterOf(msecs), false);
}

QDate LocalClock::dateOf(const QDateTime &dateTime) {
    if (!dateTime.isValid())
        return {};
    return QDateTime::fromMSecsSinceEpoch(wallOf(dateTime), Qt::UTC).date();
}

QTime LocalClock::timeOf(const QDateTime &dateTime) {
    if (!dateTime.isValid())
        return {};
    return QDateTime::fromMSecsSinceEpoch(wallOf(dateTime), Qt::UTC).time();
}

} // namespace quorvel::app::admin
