#pragma once

#include <QCborArray>
#include <QCborMap>
#include <QDateTime>
#include <QList>
#include <QString>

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

// GET /payslip as the own payslips screen takes it: the payslips of
// readEmployeePayslips and, for payslip_cache, their cache forms in the same order.
struct EmployeePayslips {
    QList<EmployeePayslip> payslips;
    QCborArray cacheForm;
};

// Every element must be an object (TypeError otherwise); throws what the reader throws.
EmployeePayslips employeePayslipsFromJson(const QCborArray &list);

// The backend reader's name for a payslip without one: "abrechnung_<yyyy_MM>.pdf".
QString defaultPayslipFileName(const QDateTime &date);

} // namespace quorvel::app
