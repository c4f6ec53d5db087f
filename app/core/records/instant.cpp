/*
 * Writes a date-time as local time in ISO-8601 form, without a zone and always with milliseconds.
 */
#include "app/core/records/instant.h"

namespace quorvel::app {

QString localIsoText(const QDateTime &dateTime) {
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace quorvel::app
