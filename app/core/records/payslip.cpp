#include "app/core/records/payslip.h"

#include "app/core/records/json_read.h"

#include <algorithm>

namespace quorvel::app {

namespace {

QDateTime epoch()
{
    return QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
}

QDateTime localFromMillis(qint64 milliseconds)
{
    const Instant instant = records::instantFromMillis(milliseconds, QStringLiteral("date"));
    return instant.toLocalDateTime();
}

bool isDigitsOnly(const QString &text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QDateTime fromIsoText(const QString &text)
{
    // A millisecond count sent as text is not taken for one.
    if (isDigitsOnly(text))
        return epoch();
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return epoch();
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

QString textFormOrEmpty(const QCborMap &json, const QString &key)
{
    const std::optional<QCborValue> value = json::field(json, key);
    return value ? json::textForm(*value) : QString();
}

} // namespace

QDateTime parsePayslipDate(const QCborValue &value)
{
    if (value.isInteger())
        return localFromMillis(value.toInteger());
    if (value.isDouble())
        return localFromMillis(records::truncateTowardZero(value.toDouble()));
    if (value.isString())
        return fromIsoText(value.toString());
    return epoch();
}

Payslip payslipFromJson(const QCborMap &json)
{
    Payslip payslip;
    payslip.id = textFormOrEmpty(json, QStringLiteral("id"));
    payslip.accountId = textFormOrEmpty(json, QStringLiteral("accountId"));
    // companyId has a text form too; the record has no field for it.
    payslip.date = parsePayslipDate(json.value(QStringLiteral("date")));
    payslip.netAmount = json::optionalNumber(json, QStringLiteral("netAmount")).value_or(0);
    return payslip;
}

QList<Payslip> payslipsFromJson(const QCborArray &json)
{
    return records::readList(json, payslipFromJson);
}

} // namespace quorvel::app
