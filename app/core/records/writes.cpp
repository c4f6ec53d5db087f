/*
 * Serialises each write record into a QCborMap body, inserting keys in a fixed order that QCborMap
 * keeps. Every instant passes through writtenInstant, so an invalid QDateTime throws ArgumentError
 * while the body is built. An optional field either drops its key or goes out as an empty text,
 * depending on the record.
 */
#include "app/core/records/writes.h"

#include "app/core/model/errors.h"
#include "app/core/model/json_read.h"

namespace quorvel::app {

namespace {

// The key doubles as the argument name of the error, so an invalid end time is reported as "end".
void insertInstant(QCborMap &body, const QString &key, const QDateTime &instant) {
    body.insert(key, writtenInstant(instant, key));
}

} // namespace

// The error carries the instant's own text form as the offending value.
qint64 writtenInstant(const QDateTime &instant, const QString &name) {
    if (!instant.isValid())
        throw ArgumentError(name, QStringLiteral("Must be a valid date and time"), instant.toString());
    return json::millisSinceEpoch(instant);
}

QCborMap AccountWrite::toJson() const {
    QCborMap body;
    body.insert(QStringLiteral("firstname"), firstname);
    body.insert(QStringLiteral("lastname"), lastname);
    body.insert(QStringLiteral("email"), email);
    // holidayDays and bae appear only when set. A zero is still sent, since the test is on
    // presence and not on the number.
    if (holidayDays)
        body.insert(QStringLiteral("holidayDays"), *holidayDays);
    if (bae)
        body.insert(QStringLiteral("bae"), *bae);
    // The default 31 is binary 11111, the five bits for Monday through Friday.
    body.insert(QStringLiteral("workingDays"), workingDays);
    // An invalid onboard throws after the other keys are inserted, but the body is local, so no
    // partial body is returned.
    if (onboard)
        insertInstant(body, QStringLiteral("onboard"), *onboard);
    return body;
}

QCborMap ServiceEntryWrite::toJson() const {
    QCborMap body;
    body.insert(QStringLiteral("taskId"), taskId);
    body.insert(QStringLiteral("type"), type);
    // A missing serial or note goes out as an empty text, whereas AccountWrite drops the key of a
    // missing optional.
    body.insert(QStringLiteral("serial"), serial.value_or(QString()));
    body.insert(QStringLiteral("note"), note.value_or(QString()));
    body.insert(QStringLiteral("express"), express);
    return body;
}

QCborMap CompanySwitches::toJson() const {
    QCborMap body;
    // All three switches are always sent together.
    body.insert(QStringLiteral("provision"), provision);
    body.insert(QStringLiteral("ranking"), ranking);
    body.insert(QStringLiteral("payslip"), payslip);
    return body;
}

QCborMap BaeOverride::toJson() const {
    QCborMap body;
    body.insert(QStringLiteral("accountId"), accountId);
    body.insert(QStringLiteral("bae"), bae);
    body.insert(QStringLiteral("reason"), reason);
    insertInstant(body, QStringLiteral("start"), start);
    insertInstant(body, QStringLiteral("end"), end);
    return body;
}

QCborMap VacationRequestWrite::toJson() const {
    QCborMap body;
    insertInstant(body, QStringLiteral("start"), start);
    insertInstant(body, QStringLiteral("end"), end);
    body.insert(QStringLiteral("type"), type);
    return body;
}

QCborMap SickNoteUpdate::toJson() const {
    QCborMap body;
    body.insert(QStringLiteral("status"), status);
    insertInstant(body, QStringLiteral("start"), start);
    insertInstant(body, QStringLiteral("end"), end);
    return body;
}

QCborMap VacationUpdate::toJson() const {
    QCborMap body;
    body.insert(QStringLiteral("status"), status);
    body.insert(QStringLiteral("type"), type);
    insertInstant(body, QStringLiteral("start"), start);
    insertInstant(body, QStringLiteral("end"), end);
    return body;
}

QCborMap PayslipWrite::toJson() const {
    QCborMap body;
    body.insert(QStringLiteral("accountId"), accountId);
    // The net amount is sent as a text, not as a number.
    body.insert(QStringLiteral("netAmount"), netAmount);
    insertInstant(body, QStringLiteral("date"), date);
    return body;
}

} // namespace quorvel::app
