#pragma once

#include "app/core/records/vacation_request.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the employee's vacation planner and request form (QtCore only).
namespace quorvel::app {

// Monday-to-Friday days of a request, from its start to its end in local time.
int vacationWorkdays(const VacationRequest &request);

// The planned days of a year's requests: the working days of every request
// whose type is exactly "NORMAL" and whose status is not exactly "REJECTED".
// Other types (SPECIAL, UNPAID, the record's default "Urlaub") add nothing;
// the comparisons are case-sensitive on purpose, as the backend writes them.
int plannedVacationDays(const QList<VacationRequest> &requestsOfYear);

// The entries of the request form's type list, in order.
QStringList requestTypeLabels();
// The type sent for a chosen entry: exactly "Sonderurlaub" gives "SPECIAL",
// anything else "NORMAL".
QString requestTypeForLabel(const QString &label);

// The instants a vacation request sends: the first day at 00:00:00.000 and
// the last day at 23:59:59.000, local time.
struct VacationPeriodBounds {
    QDateTime start;
    QDateTime end;
};
VacationPeriodBounds vacationPeriodBounds(const QDate &first, const QDate &last);

// "dd.MM.yy - dd.MM.yy".
QString vacationPeriodText(const QDate &first, const QDate &last);

} // namespace quorvel::app
