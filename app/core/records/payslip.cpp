#include "app/core/records/payslip.h"

#include "app/core/records/json_read.h"

#include <algorithm>

namespace quorvel::app {

namespace {

QDateTime epoch() {
    return QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
}

QDateTime localFromMillis(qint64 milliseconds) {
    const Instant instant = records::instantFromMillis(milliseconds, QStringLiteral("date"));
    return instant.toLocalDateTime();
}

bool isDigitsOnly(const QString &text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QDateTime fromIsoText(const QString &text) {
    // A millisecond count sent as text is not taken for one.
    if (isDigitsOnly(text))
        return epoch();
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return epoch();
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

QString textFormOrEmpty(const records::Fields &fields, QLatin1String key) {
    const std::optional<QCborValue> value = fields.value(key);
    return value ? json::textForm(*value) : QString();
}

} // namespace

QDateTime parsePayslipDate(const QCborValue &value) {
    if (value.isInteger())
        return localFromMillis(value.toInteger());
    if (value.isDouble())
        return localFromMillis(records::truncateTowardZero(value.toDouble()));
    if (value.isString())
        return fromIsoText(value.toString());
    return epoch();
}

Payslip payslipFromJson(const QCborMap &json) {
    const records::Fields fields(json);
    Payslip payslip;
    payslip.id = textFormOrEmpty(fields, QLatin1String("id"));
    payslip.accountId = textFormOrEmpty(fields, QLatin1String("accountId"));
    // companyId has a text form too; the record has no field for it.
    payslip.date = parsePayslipDate(json.value(QLatin1String("date")));
    payslip.netAmount = fields.optionalNumber(QLatin1String("netAmount")).value_or(0);
    return payslip;
}

QList<Payslip> payslipsFromJson(const QCborArray &json) {
    return records::readList(json, payslipFromJson);
}

} // namespace quorvel::app
