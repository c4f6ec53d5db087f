#pragma once

// The bodies of the backend's writes: one record per write, each with its
// one JSON writer, which puts the keys in the order the backend reads them.
// An instant goes out as integer milliseconds since the epoch; an invalid
// one is refused with ArgumentError (named after its key) before anything
// is sent. Ids that go into a path are the endpoint's own arguments.

#include <QCborMap>
#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel::app {

// POST /account and /account/<id>: {firstname, lastname, email,
// holidayDays?, bae?, workingDays, onboard?}, a missing optional without its
// key. Never scopes or a status.
struct AccountWrite {
    QString firstname;
    QString lastname;
    QString email;
    std::optional<qint64> holidayDays;
    std::optional<qint64> bae;
    qint64 workingDays = 31; // Monday (bit 0) to Friday
    std::optional<QDateTime> onboard;

    QCborMap toJson() const;
    friend bool operator==(const AccountWrite &, const AccountWrite &) = default;
};

// POST /services: {taskId, type, serial, note, express}, a missing serial or
// note as "". No timestamp: a queued entry keeps its own in the queue.
struct ServiceEntryWrite {
    QString taskId;
    QString type;
    std::optional<QString> serial;
    std::optional<QString> note;
    bool express = false;

    QCborMap toJson() const;
    friend bool operator==(const ServiceEntryWrite &, const ServiceEntryWrite &) = default;
};

// POST /company: the company's switches {provision, ranking, payslip}, all
// three whichever of them changed.
struct CompanySwitches {
    bool provision = false;
    bool ranking = false;
    bool payslip = false;

    QCborMap toJson() const;
    friend bool operator==(const CompanySwitches &, const CompanySwitches &) = default;
};

// POST /calendar/bae: {accountId, bae, reason, start, end}, sent as one
// compact JSON text.
struct BaeOverride {
    QString accountId;
    qint64 bae = 0;
    QString reason;
    QDateTime start;
    QDateTime end;

    QCborMap toJson() const;
    friend bool operator==(const BaeOverride &, const BaeOverride &) = default;
};

// POST /holiday: {start, end, type}; type NORMAL or SPECIAL.
struct VacationRequestWrite {
    QDateTime start;
    QDateTime end;
    QString type;

    QCborMap toJson() const;
    friend bool operator==(const VacationRequestWrite &, const VacationRequestWrite &) = default;
};

// POST /sick/admin/<id>: {status, start, end}.
struct SickNoteUpdate {
    QString status;
    QDateTime start;
    QDateTime end;

    QCborMap toJson() const;
    friend bool operator==(const SickNoteUpdate &, const SickNoteUpdate &) = default;
};

// POST /holiday/admin/<id>: {status, type, start, end}.
struct VacationUpdate {
    QString status;
    QString type;
    QDateTime start;
    QDateTime end;

    QCborMap toJson() const;
    friend bool operator==(const VacationUpdate &, const VacationUpdate &) = default;
};

// POST /payslip/admin: {accountId, netAmount, date}; the net amount is the
// text as given, with "." as its decimal separator.
struct PayslipWrite {
    QString accountId;
    QDateTime date;
    QString netAmount;

    QCborMap toJson() const;
    friend bool operator==(const PayslipWrite &, const PayslipWrite &) = default;
};

// An instant of a body: milliseconds since the epoch; ArgumentError `name`
// for an invalid one.
qint64 writtenInstant(const QDateTime &instant, const QString &name);

} // namespace quorvel::app
