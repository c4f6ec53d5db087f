#pragma once

#include <QCborMap>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {

// One of the signed-in employee's own payslips, as GET /payslip lists it.
struct EmployeePayslip {
    QString id;                                                        // empty ids are never listed
    QDateTime date = QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime); // the month it belongs to, local
    double netAmount = 0;                                              // net payout in euro
    QString fileName;                                                  // name for the downloaded PDF

    friend bool operator==(const EmployeePayslip &, const EmployeePayslip &) = default;
};

// One element of GET /payslip. `date`: integer milliseconds (local), another
// number truncated to whole milliseconds, else its text form read as
// ISO-8601, else the epoch. `netAmount`: a number, absent 0, another kind
// throws TypeError. `fileName`: the first present of fileName, filename and
// name, trimmed; when none or blank "abrechnung_<yyyy_MM>.pdf".
EmployeePayslip employeePayslipFromJson(const QCborMap &json);

// The form in payslip_cache: id, date (local ISO-8601 text without zone,
// milliseconds always written), netAmount, fileName, in this order.
QCborMap employeePayslipToJson(const EmployeePayslip &payslip);

// Reads the cache form back. `fileName` is taken as stored (absent:
// "abrechnung.pdf"), neither trimmed nor looked up under other keys.
EmployeePayslip employeePayslipFromCacheJson(const QCborMap &json);

// The backend's list read as payslips: empty ids dropped, newest first (equal
// dates keep their received order). Throws what the reader throws.
QList<EmployeePayslip> readEmployeePayslips(const QList<QCborMap> &json);

// The distinct years ("yyyy") of the payslips' dates, newest first.
QStringList payslipYears(const QList<EmployeePayslip> &payslips);

// All payslips without a year, else those whose date lies in that year.
QList<EmployeePayslip> payslipsOfYear(const QList<EmployeePayslip> &payslips,
                                      const std::optional<QString> &year);

// The backend reader's name for a payslip without one: "abrechnung_<yyyy_MM>.pdf".
QString defaultPayslipFileName(const QDateTime &date);

// The sum of the net amounts (0 for none).
double payslipTotal(const QList<EmployeePayslip> &payslips);

// The card title: the German month name and the year ("März 2025").
QString payslipMonthTitle(const QDateTime &date);

} // namespace quorvel::app
