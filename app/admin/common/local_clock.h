#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

namespace quorvel::app::admin {

// Local days and times of many instants for a load's index: the system
// zone is asked once per quarter hour (zones change their offsets only at
// quarter hours, so every instant of a quarter has the offset of its start),
// because each question reads the zone anew.
class LocalClock {
public:
    QDate dateOf(const QDateTime &dateTime);
    QTime timeOf(const QDateTime &dateTime);
    qint64 msecsOf(const QDateTime &dateTime);
    // The instant a local wall clock shows, as msecsOf gives it for a local
    // QDateTime of that date and time, without making one (which asks the zone).
    qint64 msecsOf(QDate date, QTime time);

private:
    // The local wall clock of the instant, as milliseconds of a UTC clock.
    qint64 wallOf(const QDateTime &dateTime);
    qint64 offsetAt(qint64 quarter, bool fromWall);

    QHash<qint64, qint64> m_utcOffsets;  // by UTC quarter
    QHash<qint64, qint64> m_wallOffsets; // by local quarter
};

} // namespace quorvel::app::admin
