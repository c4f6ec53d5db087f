/*
 * Turns the elements of GET /payslip into EmployeePayslip values and writes and reads back their
 * payslip_cache form. The backend reader hands the date to parsePayslipDate and looks up the file
 * name under three keys. The cache reader reads only the keys that employeePayslipToJson writes.
 * employeePayslipsFromJson first checks that every element is an object. readEmployeePayslips then
 * reads the elements, drops empty ids and sorts newest first. The cache forms are built from that
 * sorted list, so both lists keep the same order.
 */
#include "app/core/records/employee_payslip.h"

#include "app/core/model/json.h"
#include "app/core/records/instant.h"
#include "app/core/records/json_read.h"
#include "app/core/records/payslip.h"

#include <algorithm>

namespace quorvel::app {

namespace {

// The fallback for every date that cannot be read; it equals the struct's default date.
QDateTime epoch() {
    return QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
}

// Absent or null gives empty text; any other value gives its json::textForm.
QString textFormOrEmpty(const records::Fields &fields, QLatin1String key) {
    const std::optional<QCborValue> value = fields.value(key);
    return value ? json::textForm(*value) : QString();
}

// A date read by the cache reader: integer milliseconds, else ISO-8601 text.
QDateTime cachedDate(const records::Fields &fields) {
    // An integer goes through instantFromMillis, so a count outside the date range throws
    // RangeError; any other kind falls through to text parsing.
    const std::optional<QCborValue> value = fields.value(QLatin1String("date"));
    if (value && value->isInteger())
        return records::instantFromMillis(value->toInteger(), QStringLiteral("date")).toLocalDateTime();
    const QString text = value ? json::textForm(*value) : QString();
    // Text written by localIsoText carries no zone, so it parses back as local time; an absent
    // date or text that does not parse gives the epoch.
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    return parsed.isValid() ? parsed.toLocalTime() : epoch();
}

} // namespace

EmployeePayslip employeePayslipFromJson(const QCborMap &json) {
    const records::Fields fields(json);
    EmployeePayslip payslip;
    payslip.id = textFormOrEmpty(fields, QLatin1String("id"));
    // The backend sends the month as milliseconds or as ISO text; a text with
    // a zone is that instant, shown in local time.
    payslip.date = parsePayslipDate(json.value(QLatin1String("date"))).toLocalTime();
    // optionalNumber throws TypeError for a present non-number; absent or null gives 0.
    payslip.netAmount = fields.optionalNumber(QLatin1String("netAmount")).value_or(0);
    // The first key that is present and not null wins even when its text is blank. For example,
    // fileName "  " with filename "x.pdf" yields the default name below, not "x.pdf".
    for (const char *key : {"fileName", "filename", "name"}) {
        if (const std::optional<QCborValue> value = fields.value(QLatin1String(key))) {
            payslip.fileName = json::textForm(*value).trimmed();
            break;
        }
    }
    if (payslip.fileName.isEmpty())
        payslip.fileName = defaultPayslipFileName(payslip.date);
    return payslip;
}

QCborMap employeePayslipToJson(const EmployeePayslip &payslip) {
    QCborMap json;
    json.insert(QLatin1String("id"), payslip.id);
    // Local time without a zone, always with milliseconds, the form cachedDate reads back as
    // local.
    json.insert(QLatin1String("date"), localIsoText(payslip.date));
    json.insert(QLatin1String("netAmount"), payslip.netAmount);
    json.insert(QLatin1String("fileName"), payslip.fileName);
    return json;
}

EmployeePayslip employeePayslipFromCacheJson(const QCborMap &json) {
    const records::Fields fields(json);
    EmployeePayslip payslip;
    payslip.id = textFormOrEmpty(fields, QLatin1String("id"));
    payslip.date = cachedDate(fields);
    payslip.netAmount = fields.optionalNumber(QLatin1String("netAmount")).value_or(0);
    const std::optional<QCborValue> fileName = fields.value(QLatin1String("fileName"));
    // A present fileName of another kind is stored as its text form.
    payslip.fileName = fileName ? json::textForm(*fileName) : QStringLiteral("abrechnung.pdf");
    return payslip;
}

QList<EmployeePayslip> readEmployeePayslips(const QList<QCborMap> &json) {
    QList<EmployeePayslip> payslips;
    payslips.reserve(json.size());
    for (const QCborMap &element : json) {
        EmployeePayslip payslip = employeePayslipFromJson(element);
        // The id filter runs after the element is read, so an element with an empty id still
        // throws when its netAmount is of the wrong kind.
        if (!payslip.id.isEmpty())
            payslips.append(std::move(payslip));
    }
    std::stable_sort(payslips.begin(), payslips.end(),
                     [](const EmployeePayslip &a, const EmployeePayslip &b) { return a.date > b.date; });
    return payslips;
}

EmployeePayslips employeePayslipsFromJson(const QCborArray &list) {
    EmployeePayslips read;
    read.payslips =
        readEmployeePayslips(records::readList(list, [](const QCborMap &object) { return object; }));
    // Built from the filtered, sorted list, so cacheForm[i] is the cache form of payslips[i].
    for (const EmployeePayslip &payslip : std::as_const(read.payslips))
        read.cacheForm.append(employeePayslipToJson(payslip));
    return read;
}

QString defaultPayslipFileName(const QDateTime &date) {
    return u"abrechnung_" % date.toString(QStringLiteral("yyyy_MM")) % u".pdf";
}

} // namespace quorvel::app
