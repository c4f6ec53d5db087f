#include "app/core/vocabulary/vacation_vocabulary.h"

#include "app/core/vocabulary/status_colors.h"

namespace quorvel::app {

int workdaysBetween(const QDateTime &start, const QDateTime &end) {
    if (!start.isValid() || !end.isValid())
        return 0;
    const QDateTime localStart = start.toLocalTime();
    const QTime timeOfDay = localStart.time();
    int count = 0;
    // Each step rebuilds the instant from the calendar day and the first
    // day's time of day: adding 24 h would drift by an hour across DST.
    for (QDate day = localStart.date();; day = day.addDays(1)) {
        const QDateTime t(day, timeOfDay);
        if (t > end)
            break;
        if (day.dayOfWeek() < Qt::Saturday)
            ++count;
    }
    return count;
}

QString vacationTypeLabel(const QString &type) {
    const QString key = type.toUpper();
    if (key == u"NORMAL")
        return QStringLiteral("Erholungsurlaub");
    if (key == u"SPECIAL")
        return QStringLiteral("Sonderurlaub");
    if (key == u"UNPAID")
        return QStringLiteral("Unbezahlter Urlaub");
    return type;
}

QString vacationStatusLabel(const QString &status) {
    const QString key = status.toUpper();
    if (key == u"APPROVED")
        return QStringLiteral("Genehmigt");
    if (key == u"REJECTED")
        return QStringLiteral("Abgelehnt");
    if (key == u"PENDING")
        return QStringLiteral("In Prüfung");
    if (key == u"NEW")
        return QStringLiteral("Eingereicht");
    return status;
}

quint32 vacationStatusColor(const QString &status) {
    const QString key = status.toUpper();
    if (key == u"APPROVED")
        return StatusGreen;
    if (key == u"REJECTED")
        return StatusRed;
    if (key == u"PENDING" || key == u"NEW")
        return StatusOrange;
    return StatusGrey;
}

} // namespace quorvel::app
