/*
 * Reads the administration's payslips either from a parsed tree or straight from the bytes of a
 * body. Both routes fill the same json::Field array indexed by Key and build the record with make,
 * so they yield the same record. The date rule lives in dateOf. parsePayslipDate also serves the
 * employee reader by wrapping a single tree value in a Field.
 */
#include "app/core/records/payslip.h"

#include "app/core/model/json_body.h"
#include "app/core/records/json_read.h"

#include <algorithm>

namespace quorvel::app {

namespace {

// The order must match kKeys, since make indexes the fields by these values; kKeyCount sizes both
// tables.
enum Key { Id, AccountId, Date, NetAmount, kKeyCount };

// companyId has a text form too; the record has no field for it.
constexpr json::BodyKey kKeys[kKeyCount] = {{"id"}, {"accountId"}, {"date"}, {"netAmount"}};
constexpr json::KeyTable kTable{kKeys, kKeyCount};

QDateTime epoch() {
    return QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
}

QDateTime localFromMillis(qint64 milliseconds) {
    // Goes through instantFromMillis, so a count beyond the date range throws RangeError.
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
    // Text with "Z" or an offset becomes UTC, and text without one stays local; for example
    // "…T10:00:00+02:00" gives 08:00 UTC.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

QDateTime dateOf(const json::Field &value) {
    switch (value.kind()) {
    case json::Field::Kind::Integer:
        return localFromMillis(value.integer());
    case json::Field::Kind::Double:
        // Truncated first, for example 1500.9 gives 1500 milliseconds.
        return localFromMillis(json::truncateTowardZero(value.real()));
    case json::Field::Kind::String:
        return fromIsoText(value.text());
    default:
        // Booleans, lists, objects and an absent field give the epoch.
        return epoch();
    }
}

Payslip make(const json::Field *f, json::TextPool *pool) {
    Q_UNUSED(pool);
    Payslip payslip;
    payslip.id = json::textFormOrEmpty(f[Id]);
    payslip.accountId = json::textFormOrEmpty(f[AccountId]);
    payslip.date = dateOf(f[Date]);
    // Throws TypeError for a present non-number; absent or null gives 0.
    payslip.netAmount = json::optionalNumber(f[NetAmount], QLatin1String("netAmount")).value_or(0);
    return payslip;
}

} // namespace

QDateTime parsePayslipDate(const QCborValue &value) {
    json::Field field;
    // Wrapping the tree value in a Field lets the tree and byte routes share dateOf.
    field.setTree(value);
    return dateOf(field);
}

Payslip payslipFromJson(const QCborMap &json) {
    const records::TreeFields<kKeyCount> tree(json, kTable);
    // No pool is needed, since make does not read it.
    return make(tree.fields, nullptr);
}

QList<Payslip> payslipsFromJson(const QCborArray &json) {
    return records::readList(json, payslipFromJson);
}

Payslip payslipFromJsonBody(const QByteArray &body) {
    // The tree reader is handed over next to make for the same record and key table.
    return json::recordFromBody(body, kTable, make, payslipFromJson);
}

QList<Payslip> payslipsFromJsonBody(const QByteArray &body) {
    return json::recordsFromBody(body, kTable, make, payslipsFromJson);
}

} // namespace quorvel::app
