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
    // A chip's four digits compare as a number, without a text per payslip
    // (a chip tap filters every payslip); any other text as the years read.
    const bool digits = year->size() == 4 && std::all_of(year->cbegin(), year->cend(),
                                                         [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int wanted = digits ? year->toInt() : 0;
    for (const EmployeePayslip &payslip : payslips) {
        if (digits ? payslip.date.date().year() == wanted : yearOf(payslip.date) == *year)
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
