#pragma once

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QList>
#include <QString>

namespace quorvel::app {

// A payslip as the administration lists it.
struct Payslip {
    QString id;
    QString accountId;
    // Local time, or UTC when the backend sent ISO text with a zone.
    QDateTime date = QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
    double netAmount = 0;

    friend bool operator==(const Payslip &, const Payslip &) = default;
};

// Throws TypeError (netAmount not a number) or RangeError.
Payslip payslipFromJson(const QCborMap &json);
QList<Payslip> payslipsFromJson(const QCborArray &json);
// The same, straight from the bytes of a body (app/core/model/json_body.h):
// one object, or a list of them. Also FormatError for text that is no JSON.
Payslip payslipFromJsonBody(const QByteArray &body);
QList<Payslip> payslipsFromJsonBody(const QByteArray &body);

// The value under a payslip's `date`: absent gives the epoch; a number is
// milliseconds since the epoch (truncated toward zero), local; a text is read
// as ISO-8601 (with "Z" or an offset that instant in UTC, without one local
// time); a text that does not parse, a text of digits only and any other kind
// give the epoch. Throws RangeError for a count outside the date range.
QDateTime parsePayslipDate(const QCborValue &value);

} // namespace quorvel::app
