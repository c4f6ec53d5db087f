/*
 * Reads service entries from parsed JSON maps through records::Fields. Optional texts keep the
 * struct's defaults when they are absent, and the amount comes from the first of four keys that is
 * present. A list read shares one TextPool across all its elements, so repeated type, status and
 * accountId texts are interned once; a single read uses no pool.
 */
#include "app/core/records/service_entry.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

namespace {

// A number converts directly. A text has every comma replaced by a dot and is trimmed before
// parsing, so " 12,5 " gives 12.5 and "abc" gives none. Any other kind, such as a bool or null,
// also gives none.
std::optional<double> amountOf(const QCborValue &value) {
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

// Without a pool the text comes back unchanged, which is how serviceEntryFromJson reads a lone
// entry.
QString pooled(records::TextPool *pool, QString text) {
    return pool ? pool->intern(std::move(text)) : text;
}

ServiceEntry readServiceEntry(const QCborMap &json, records::TextPool *pool) {
    const records::Fields fields(json);
    ServiceEntry entry;
    entry.id = fields.requiredText(QLatin1String("id"));
    if (std::optional<QString> taskId = fields.optionalText(QLatin1String("taskId")))
        entry.taskId = std::move(*taskId);
    if (std::optional<QString> type = fields.optionalText(QLatin1String("type")))
        entry.type = pooled(pool, std::move(*type));
    if (std::optional<QString> serial = fields.optionalText(QLatin1String("serial")))
        entry.serial = std::move(*serial);
    if (std::optional<QString> note = fields.optionalText(QLatin1String("note")))
        entry.note = std::move(*note);
    entry.express = fields.optionalBool(QLatin1String("express")).value_or(false);
    if (std::optional<QString> accountId = fields.optionalText(QLatin1String("accountId")))
        entry.accountId = pooled(pool, std::move(*accountId));
    // A missing created falls back to a default-constructed Instant.
    entry.created = fields.optionalInstant(QLatin1String("created")).value_or(Instant());
    if (std::optional<QString> status = fields.optionalText(QLatin1String("status")))
        entry.status = pooled(pool, std::move(*status));
    // The amount is read from the raw map, so its keys follow their own priority rather than the
    // field reads above.
    entry.amount = serviceEntryAmount(json);
    return entry;
}

} // namespace

std::optional<double> serviceEntryAmount(const QCborMap &json) {
    const records::Fields fields(json);
    // The loop returns at the first key that fields.value finds, even when that value gives no
    // amount: {"provision": "x", "amount": 5} yields none.
    for (const char *key : {"provision", "commission", "payout", "amount"}) {
        if (const std::optional<QCborValue> value = fields.value(QLatin1String(key)))
            return amountOf(*value);
    }
    return std::nullopt;
}

ServiceEntry serviceEntryFromJson(const QCborMap &json) {
    return readServiceEntry(json, nullptr);
}

QList<ServiceEntry> serviceEntriesFromJson(const QCborArray &json) {
    // There is one pool per list call, so equal texts across the elements of that list are
    // interned together.
    records::TextPool pool;
    return records::readList(json,
                             [&pool](const QCborMap &element) { return readServiceEntry(element, &pool); });
}

} // namespace quorvel::app
