#include "app/core/records/service_entry.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

namespace {

std::optional<double> amountOf(const QCborValue &value)
{
    if (value.isInteger())
        return double(value.toInteger());
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        QString text = value.toString();
        text.replace(u',', u'.');
        bool ok = false;
        const double amount = text.trimmed().toDouble(&ok);
        if (ok)
            return amount;
    }
    return std::nullopt;
}

QString pooled(records::TextPool *pool, QString text)
{
    return pool ? pool->intern(std::move(text)) : text;
}

ServiceEntry readServiceEntry(const QCborMap &json, records::TextPool *pool)
{
    ServiceEntry entry;
    entry.id = json::requireText(json, QStringLiteral("id"));
    if (std::optional<QString> taskId = json::optionalText(json, QStringLiteral("taskId")))
        entry.taskId = std::move(*taskId);
    if (std::optional<QString> type = json::optionalText(json, QStringLiteral("type")))
        entry.type = pooled(pool, std::move(*type));
    if (std::optional<QString> serial = json::optionalText(json, QStringLiteral("serial")))
        entry.serial = std::move(*serial);
    if (std::optional<QString> note = json::optionalText(json, QStringLiteral("note")))
        entry.note = std::move(*note);
    entry.express = json::optionalBool(json, QStringLiteral("express")).value_or(false);
    if (std::optional<QString> accountId = json::optionalText(json, QStringLiteral("accountId")))
        entry.accountId = pooled(pool, std::move(*accountId));
    entry.created = records::optionalInstant(json, QStringLiteral("created")).value_or(Instant());
    if (std::optional<QString> status = json::optionalText(json, QStringLiteral("status")))
        entry.status = pooled(pool, std::move(*status));
    entry.amount = serviceEntryAmount(json);
    return entry;
}

} // namespace

std::optional<double> serviceEntryAmount(const QCborMap &json)
{
    for (const QString &key : {QStringLiteral("provision"), QStringLiteral("commission"),
                               QStringLiteral("payout"), QStringLiteral("amount")}) {
        if (const std::optional<QCborValue> value = json::field(json, key))
            return amountOf(*value);
    }
    return std::nullopt;
}

ServiceEntry serviceEntryFromJson(const QCborMap &json)
{
    return readServiceEntry(json, nullptr);
}

QList<ServiceEntry> serviceEntriesFromJson(const QCborArray &json)
{
    records::TextPool pool;
    return records::readList(json,
                             [&pool](const QCborMap &element) { return readServiceEntry(element, &pool); });
}

} // namespace quorvel::app
