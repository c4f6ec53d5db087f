#include "app/core/model/instant.h"

namespace quorvel::app {

QDateTime localDayStart(const QDate &day) {
    // Only a day skipped whole has no start; the day after it always has one.
    const QDateTime start = day.startOfDay();
    return start.isValid() || !day.isValid() ? start : day.addDays(1).startOfDay();
}

QDateTime localDayEnd(const QDate &day) {
    return localDayStart(day.addDays(1));
}

QString localIsoText(const QDateTime &dateTime) {
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace quorvel::app
