#pragma once

#include "app/core/model/instant.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// One entry of the operations calendar.
struct CalendarEntry {
    Instant start;
    Instant end;
    QString type = QStringLiteral("GENERAL"); // GENERAL, BAE, OVERRIDE, BAE_OVERRIDE, SICK, HOLIDAY
    QString title = QStringLiteral("Unbenannter Termin");
    std::optional<qint64> bae;

    friend bool operator==(const CalendarEntry &, const CalendarEntry &) = default;
};

// Throws TypeError or RangeError. `id` must be a text; it is not kept.
CalendarEntry calendarEntryFromJson(const QCborMap &json);
QList<CalendarEntry> calendarEntriesFromJson(const QCborArray &json);
// The same, straight from the bytes of a body (app/core/model/json_body.h):
// one object, or a list of them. Also FormatError for text that is no JSON.
CalendarEntry calendarEntryFromJsonBody(const QByteArray &body);
QList<CalendarEntry> calendarEntriesFromJsonBody(const QByteArray &body);

} // namespace quorvel::app
