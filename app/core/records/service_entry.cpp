#include "app/core/records/service_entry.h"

#include "app/core/model/json_body.h"
#include "app/core/records/json_read.h"

namespace quorvel::app {

namespace {

enum Key {
    Id,
    TaskId,
    Type,
    Serial,
    Note,
    Express,
    AccountId,
    Created,
    Status,
    Provision,
    Commission,
    Payout,
    Amount,
    kKeyCount
};

constexpr json::BodyKey kKeys[kKeyCount] = {
    {"id"},      {"taskId"}, {"type"},      {"serial"},     {"note"},   {"express"}, {"accountId"},
    {"created"}, {"status"}, {"provision"}, {"commission"}, {"payout"}, {"amount"},
};
constexpr json::KeyTable kTable{kKeys, kKeyCount};

std::optional<double> amountOf(const json::Field &value) {
    switch (value.kind()) {
    case json::Field::Kind::Integer:
        return double(value.integer());
    case json::Field::Kind::Double:
        return value.real();
    case json::Field::Kind::String: {
        QString text = value.text();
        text.replace(u',', u'.');
        bool ok = false;
        const double amount = text.trimmed().toDouble(&ok);
        if (ok)
            return amount;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> amountOf(const json::Field *fields) {
    for (const int key : {Provision, Commission, Payout, Amount}) {
        if (fields[key].present())
            return amountOf(fields[key]);
    }
    return std::nullopt;
}

ServiceEntry make(const json::Field *f, json::TextPool *pool) {
    ServiceEntry entry;
    entry.id = json::requiredText(f[Id], QLatin1String("id"));
    if (std::optional<QString> taskId = json::optionalText(f[TaskId], QLatin1String("taskId")))
        entry.taskId = std::move(*taskId);
    if (std::optional<QString> type = json::optionalText(f[Type], QLatin1String("type"), pool))
        entry.type = std::move(*type);
    if (std::optional<QString> serial = json::optionalText(f[Serial], QLatin1String("serial")))
        entry.serial = std::move(*serial);
    if (std::optional<QString> note = json::optionalText(f[Note], QLatin1String("note")))
        entry.note = std::move(*note);
    entry.express = json::optionalBool(f[Express], QLatin1String("express")).value_or(false);
    if (std::optional<QString> accountId = json::optionalText(f[AccountId], QLatin1String("accountId"), pool))
        entry.accountId = std::move(*accountId);
    entry.created = records::optionalInstant(f[Created], QLatin1String("created")).value_or(Instant());
    if (std::optional<QString> status = json::optionalText(f[Status], QLatin1String("status"), pool))
        entry.status = std::move(*status);
    entry.amount = amountOf(f);
    return entry;
}

} // namespace

std::optional<double> serviceEntryAmount(const QCborMap &json) {
    const records::TreeFields<kKeyCount> tree(json, kTable);
    return amountOf(tree.fields);
}

ServiceEntry serviceEntryFromJson(const QCborMap &json) {
    const records::TreeFields<kKeyCount> tree(json, kTable);
    return make(tree.fields, nullptr);
}

QList<ServiceEntry> serviceEntriesFromJson(const QCborArray &json) {
    json::TextPool pool;
    return records::readList(json, [&pool](const QCborMap &element) {
        const records::TreeFields<kKeyCount> tree(element, kTable);
        return make(tree.fields, &pool);
    });
}

ServiceEntry serviceEntryFromJsonBody(const QByteArray &body) {
    return json::recordFromBody(body, kTable, make, serviceEntryFromJson);
}

QList<ServiceEntry> serviceEntriesFromJsonBody(const QByteArray &body) {
    return json::recordsFromBody(body, kTable, make, serviceEntriesFromJson);
}

} // namespace quorvel::app
