#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel::app {

// Monday-to-Friday days from start to end, both instants read in local time.
// Steps by calendar days at start's local time of day, so a change of daylight
// saving time neither repeats nor drops a day. End before start counts 0;
// public holidays are not considered.
int workdaysBetween(const QDateTime &start, const QDateTime &end);
// Monday-to-Friday days among the `days` calendar days from `first` on.
qint64 weekdaysFrom(const QDate &first, qint64 days);

// German label of a vacation type; compared upper-cased, an unknown type is
// returned as given.
QString vacationTypeLabel(const QString &type);

// German label of a vacation status; compared upper-cased, an unknown status
// is returned as given.
QString vacationStatusLabel(const QString &status);

// Colour of a vacation or sick-note status (0xAARRGGBB): APPROVED green,
// REJECTED red, PENDING and NEW orange, anything else grey.
quint32 vacationStatusColor(const QString &status);

} // namespace quorvel::app
