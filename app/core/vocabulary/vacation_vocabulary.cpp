#include "app/core/vocabulary/vacation_vocabulary.h"

#include "app/core/vocabulary/status_colors.h"

namespace quorvel::app {

// Five per whole week, then the rest looked at one by one (at most six).
qint64 weekdaysFrom(const QDate &first, qint64 days) {
    qint64 count = days / 7 * 5;
    int weekday = first.dayOfWeek();
    for (qint64 rest = days % 7; rest > 0; --rest) {
        if (weekday < Qt::Saturday)
            ++count;
        weekday = weekday % 7 + 1;
    }
    return count;
}

int workdaysBetween(const QDateTime &start, const QDateTime &end) {
    if (!start.isValid() || !end.isValid() || end < start)
        return 0;
    const QDateTime localStart = start.toLocalTime();
    const QDate firstDay = localStart.date();
    const QTime timeOfDay = localStart.time();
    // The rule steps from the first day at start's time of day while that
    // instant is not after end. Those instants grow with the day, so the
    // last day counted is the latest one whose instant is not after end:
    // end's own local day or the one before (a day after end's day starts
    // after end). Found directly, the cost does not grow with the period.
    QDate lastDay = end.toLocalTime().date();
    while (lastDay >= firstDay && QDateTime(lastDay, timeOfDay) > end)
        lastDay = lastDay.addDays(-1);
    if (lastDay < firstDay)
        return 0;
    return int(weekdaysFrom(firstDay, firstDay.daysTo(lastDay) + 1));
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
