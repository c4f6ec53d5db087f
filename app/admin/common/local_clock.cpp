#include "app/admin/common/local_clock.h"

namespace quorvel::app::admin {

namespace {

constexpr qint64 kQuarterMs = 15 * 60 * 1000;
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
const qint64 kEpochDay = QDate(1970, 1, 1).toJulianDay();

qint64 quarterOf(qint64 msecs) {
    return msecs >= 0 ? msecs / kQuarterMs : -((-msecs - 1) / kQuarterMs) - 1;
}

// The wall clock a date and a time show, as milliseconds of a UTC clock.
qint64 wallMsecs(QDate date, QTime time) {
    return (date.toJulianDay() - kEpochDay) * kDayMs + time.msecsSinceStartOfDay();
}

} // namespace

qint64 LocalClock::offsetAt(qint64 quarter, bool fromWall) {
    QHash<qint64, qint64> &offsets = fromWall ? m_wallOffsets : m_utcOffsets;
    const auto known = offsets.constFind(quarter);
    if (known != offsets.cend())
        return *known;
    qint64 offset = 0;
    if (fromWall) {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(quarter * kQuarterMs, Qt::UTC);
        const QDateTime local(start.date(), start.time(), Qt::LocalTime);
        offset = wallMsecs(local.date(), local.time()) - local.toMSecsSinceEpoch();
    } else {
        offset = qint64(QDateTime::fromMSecsSinceEpoch(quarter * kQuarterMs, Qt::LocalTime).offsetFromUtc()) *
                 1000;
    }
    offsets.insert(quarter, offset);
    return offset;
}

qint64 LocalClock::msecsOf(const QDateTime &dateTime) {
    if (!dateTime.isValid() || dateTime.timeSpec() != Qt::LocalTime)
        return dateTime.toMSecsSinceEpoch();
    return msecsOf(dateTime.date(), dateTime.time());
}

qint64 LocalClock::msecsOf(QDate date, QTime time) {
    const qint64 wall = wallMsecs(date, time);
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
