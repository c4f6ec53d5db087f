/*
 * Turns the dev backend's business records into the JSON objects its routes send, finds records by
 * id or type, and mints ids. Optional fields and empty strings are left out of an object instead
 * of being sent as null; the one exception is `sub`, which is always present, as an empty array
 * when there are no sub-companies. Ids carry their kind in the first group and a per-kind serial
 * in the last, counted in `BusinessData::lastSerial`. `mondayToFriday` counts the weekdays of an
 * inclusive date range.
 */
#include "devserver/business_data.h"

#include <QJsonArray>

namespace quorvel::devserver {

namespace {

// A linear scan in list order: with duplicate ids the first one wins, and the pointer goes into
// the list itself, so it can dangle once the list grows or shrinks.
template <typename T> T *findById(QList<T> &list, const QString &id) {
    for (T &item : list) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

} // namespace

// The company does not hold its sub-companies, so the caller collects their ids and passes them
// in.
QJsonObject DevCompany::toJson(const QStringList &subCompanyIds) const {
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("type"), type},
        {QStringLiteral("subActive"), subActive},
        {QStringLiteral("subCompanyFrom"), subCompanyFrom},
        {QStringLiteral("provision"), provision},
        {QStringLiteral("ranking"), ranking},
        {QStringLiteral("payslip"), payslip},
        {QStringLiteral("sub"), QJsonArray::fromStringList(subCompanyIds)},
    };
    if (created)
        json.insert(QStringLiteral("created"), *created);
    return json;
}

// The caller chooses the reference (inline data, a download URL or nothing); an empty one drops
// the `image` key.
QJsonObject DevSickNote::toJson(const QString &image) const {
    QJsonObject json{
        {QStringLiteral("id"), id},         {QStringLiteral("accountId"), accountId},
        {QStringLiteral("start"), start},   {QStringLiteral("end"), end},
        {QStringLiteral("status"), status},
    };
    if (!image.isEmpty())
        json.insert(QStringLiteral("image"), image);
    return json;
}

QJsonObject DevVacation::toJson(const QString &firstname, const QString &lastname) const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("accountId"), accountId},
        {QStringLiteral("firstname"), firstname},
        {QStringLiteral("lastname"), lastname},
        {QStringLiteral("start"), start},
        {QStringLiteral("end"), end},
        {QStringLiteral("duration"), duration},
        {QStringLiteral("type"), type},
        {QStringLiteral("status"), status},
    };
}

// The admin form names owner and company but carries no `fileName`.
QJsonObject DevPayslip::toAdminJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("accountId"), accountId},
        {QStringLiteral("companyId"), companyId},
        {QStringLiteral("date"), date},
        {QStringLiteral("netAmount"), netAmount},
    };
}

// The employee form drops the owner ids and adds `fileName` only when it is not empty.
QJsonObject DevPayslip::toEmployeeJson() const {
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("date"), date},
        {QStringLiteral("netAmount"), netAmount},
    };
    if (!fileName.isEmpty())
        json.insert(QStringLiteral("fileName"), fileName);
    return json;
}

QJsonObject DevServiceEntry::toJson() const {
    QJsonObject json{
        {QStringLiteral("id"), id},           {QStringLiteral("accountId"), accountId},
        {QStringLiteral("taskId"), taskId},   {QStringLiteral("type"), type},
        {QStringLiteral("serial"), serial},   {QStringLiteral("note"), note},
        {QStringLiteral("express"), express}, {QStringLiteral("created"), created},
        {QStringLiteral("status"), status},
    };
    // An unset provision leaves the key out; a set value of 0 is still sent.
    if (provision)
        json.insert(QStringLiteral("provision"), *provision);
    return json;
}

QJsonObject DevCalendarEntry::toJson() const {
    QJsonObject json{
        {QStringLiteral("id"), id},     {QStringLiteral("start"), start}, {QStringLiteral("end"), end},
        {QStringLiteral("type"), type}, {QStringLiteral("title"), title},
    };
    if (bae)
        json.insert(QStringLiteral("bae"), *bae);
    return json;
}

QJsonObject DevCatalogItem::toJson() const {
    QJsonObject json{
        {QStringLiteral("name"), name},
        {QStringLiteral("type"), type},
        {QStringLiteral("category"), category},
    };
    if (!icon.isEmpty())
        json.insert(QStringLiteral("icon"), icon);
    return json;
}

DevCompany *BusinessData::companyById(const QString &id) {
    return findById(companies, id);
}

DevSickNote *BusinessData::sickNoteById(const QString &id) {
    return findById(sickNotes, id);
}

DevVacation *BusinessData::vacationById(const QString &id) {
    return findById(vacations, id);
}

DevPayslip *BusinessData::payslipById(const QString &id) {
    return findById(payslips, id);
}

DevServiceEntry *BusinessData::serviceById(const QString &id) {
    return findById(services, id);
}

const DevCatalogItem *BusinessData::catalogItem(const QString &type) const {
    // Hardware is searched before the service items, so a type present in both resolves to its
    // hardware entry; null when neither has it.
    for (const QList<DevCatalogItem> *list : {&hardware, &serviceItems}) {
        for (const DevCatalogItem &item : *list) {
            if (item.type == type)
                return &item;
        }
    }
    return nullptr;
}

QString BusinessData::newId(quint32 kind) {
    // `operator[]` starts an unseen kind at 0, so the first id of each kind gets serial 1, and
    // each kind counts on its own.
    return makeId(kind, ++lastSerial[kind]);
}

// Kind in eight lowercase hex digits, serial in at least twelve: kCompany with serial 1 gives
// c0000000-0000-4000-8000-000000000001. The field width is a minimum, so a larger serial widens
// the last group.
QString makeId(quint32 kind, quint64 serial) {
    return QStringLiteral("%1-0000-4000-8000-%2")
        .arg(kind, 8, 16, QLatin1Char('0'))
        .arg(serial, 12, 16, QLatin1Char('0'));
}

// Counts both ends, using Qt's days 1 (Monday) to 5 (Friday); a Friday through the next Monday
// gives 2, and `first` after `last` gives 0.
qint64 mondayToFriday(QDate first, QDate last) {
    qint64 days = 0;
    for (QDate d = first; d <= last; d = d.addDays(1))
        days += d.dayOfWeek() <= 5 ? 1 : 0;
    return days;
}

} // namespace quorvel::devserver
