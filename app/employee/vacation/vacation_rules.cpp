/*
 * Implements the planner's vacation rules: working-day counts, the yearly planned total, the
 * mapping of form labels to request types, and the send bounds and display text of a period.
 */
#include "app/employee/vacation/vacation_rules.h"

#include "app/core/model/instant.h"
#include "app/core/vocabulary/vacation_vocabulary.h"

namespace quorvel::app {

int vacationWorkdays(const VacationRequest &request) {
    return workdaysBetween(request.start.toLocalDateTime(), request.end.toLocalDateTime());
}

int plannedVacationDays(const QList<VacationRequest> &requestsOfYear) {
    int planned = 0;
    for (const VacationRequest &request : requestsOfYear) {
        // Rejected requests are skipped before the type is checked. Example: NORMAL with 5 days,
        // SPECIAL with 2 days and a rejected NORMAL with 3 days give a total of 5.
        if (request.status == u"REJECTED")
            continue;
        if (request.type == u"NORMAL")
            planned += vacationWorkdays(request);
    }
    return planned;
}

QStringList requestTypeLabels() {
    return {QStringLiteral("Erholungsurlaub"), QStringLiteral("Sonderurlaub")};
}

QString requestTypeForLabel(const QString &label) {
    // Empty or unknown labels also map to "NORMAL".
    return label == u"Sonderurlaub" ? QStringLiteral("SPECIAL") : QStringLiteral("NORMAL");
}

VacationPeriodBounds vacationPeriodBounds(const QDate &first, const QDate &last) {
    // 23:59:59 of the last day: one second before the next day starts.
    return {localDayStart(first), localDayEnd(last).addSecs(-1)};
}

QString vacationPeriodText(const QDate &first, const QDate &last) {
    const QString format = QStringLiteral("dd.MM.yy");
    // Two-digit years, with both dates in the same format joined by " - ".
    return first.toString(format) % u" - " % last.toString(format);
}

} // namespace quorvel::app
