#include "app/employee/payslips/employee_payslip.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace quorvel::app {

namespace {

QString yearOf(const QDateTime &date) {
    return date.toString(QStringLiteral("yyyy"));
}

} // namespace

QStringList payslipYears(const QList<EmployeePayslip> &payslips) {
    QSet<QString> seen;
    QStringList years;
    for (const EmployeePayslip &payslip : payslips) {
        const QString year = yearOf(payslip.date);
        if (!seen.contains(year)) {
            seen.insert(year);
            years.append(year);
        }
    }
    // Four-digit texts: descending text order is descending year order.
    std::sort(years.begin(), years.end(), std::greater<>());
    return years;
}

QList<EmployeePayslip> payslipsOfYear(const QList<EmployeePayslip> &payslips,
                                      const std::optional<QString> &year) {
    if (!year)
        return payslips;
    QList<EmployeePayslip> shown;
    for (const EmployeePayslip &payslip : payslips) {
        if (yearOf(payslip.date) == *year)
            shown.append(payslip);
    }
    return shown;
}

double payslipTotal(const QList<EmployeePayslip> &payslips) {
    double total = 0;
    for (const EmployeePayslip &payslip : payslips)
        total += payslip.netAmount;
    return total;
}

QString payslipMonthTitle(const QDateTime &date) {
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(date, QStringLiteral("MMMM yyyy"));
}

} // namespace quorvel::app
