#pragma once

#include <QDate>
#include <QDateTime>
#include <QtGlobal>

#include <compare>

namespace quorvel::app {

// A point in time as milliseconds since the Unix epoch, the form in which
// instants cross the wire and the caches. It stands for the local date and
// time of that instant: toLocalDateTime() converts with the local time zone
// rules at the moment it is called.
//
// Records keep this form instead of a QDateTime on purpose: converting each
// instant to local time while a list is read costs several times the JSON
// parse around it, and most instants of a long list are never shown. The
// conversion at display time gives the same local date and time, since the
// instant itself is exact.
class Instant {
public:
    constexpr Instant() = default; // the epoch
    static constexpr Instant fromMSecsSinceEpoch(qint64 msecs) { return Instant(msecs); }
    static Instant fromDateTime(const QDateTime &dateTime) { return Instant(dateTime.toMSecsSinceEpoch()); }

    // The written form. A QDateTime has millisecond resolution, so this is
    // also the floor of the microseconds divided by 1000.
    constexpr qint64 toMSecsSinceEpoch() const { return m_msecs; }

    QDateTime toLocalDateTime() const { return QDateTime::fromMSecsSinceEpoch(m_msecs, Qt::LocalTime); }
    QDate localDate() const { return toLocalDateTime().date(); }

    friend constexpr bool operator==(Instant, Instant) = default;
    friend constexpr auto operator<=>(Instant, Instant) = default;

private:
    constexpr explicit Instant(qint64 msecs)
        : m_msecs(msecs) {}
    qint64 m_msecs = 0;
};

// The first instant of a local day. QDate::startOfDay() starts a day whose
// midnight a clock change skips at its first valid time; a day that the zone
// left out whole (Pacific/Apia, 30 Dec 2011) starts where the next one does.
QDateTime localDayStart(const QDate &day);
// Where a local day ends: the start of the next day (exclusive).
QDateTime localDayEnd(const QDate &day);

// ISO-8601 text of a local date and time without zone designator, with
// milliseconds always written ("2025-03-04T09:05:07.123"); the form of a queued
// entry's timestamp. A QDateTime has no microseconds, so they are never written.
QString localIsoText(const QDateTime &dateTime);

} // namespace quorvel::app
