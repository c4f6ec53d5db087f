#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <optional>

namespace quorvel::app::admin {

// Local days and times of many instants for a load's index: the system
// zone is asked once per quarter hour (zones change their offsets only at
// quarter hours, so every instant of a quarter has the offset of its start),
// because each question reads the zone anew. A day whose start and end have
// the same offset has it throughout (no zone changes twice within a day and
// back), so most days take one question, not one per quarter.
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
    qint64 quarterOffset(qint64 quarter, bool fromWall);

    QHash<qint64, qint64> m_utcOffsets;  // by UTC quarter
    QHash<qint64, qint64> m_wallOffsets; // by local quarter
    // By UTC or local day: the offset of the whole day, or none where it changes.
    QHash<qint64, std::optional<qint64>> m_utcDays;
    QHash<qint64, std::optional<qint64>> m_wallDays;
};

} // namespace quorvel::app::admin
