#pragma once

// The own payslips screen's rules over the record (app/core/records/employee_payslip.h).

#include "app/core/records/employee_payslip.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {

// The distinct years ("yyyy") of the payslips' dates, newest first.
QStringList payslipYears(const QList<EmployeePayslip> &payslips);

// All payslips without a year, else those whose date lies in that year.
QList<EmployeePayslip> payslipsOfYear(const QList<EmployeePayslip> &payslips,
                                      const std::optional<QString> &year);

// The sum of the net amounts (0 for none).
double payslipTotal(const QList<EmployeePayslip> &payslips);

// The card title: the German month name and the year ("März 2025").
QString payslipMonthTitle(const QDateTime &date);

} // namespace quorvel::app
