/*
 * Converts the offline queue of service entries between its stored JSON text and CBOR maps, and
 * turns a stored map back into the entry to send. A stored entry is the send body plus the time of
 * the failed send, and later an account id as its last key; the queue is a JSON list of such maps.
 * Unreadable queues go into a separate aside record, whose decoding never throws: whatever it
 * cannot read becomes its only text. Entries compare equal by keys and values, whatever their
 * order.
 */
#include "app/core/queue/sync_queue_form.h"

#include "app/core/model/instant.h"
#include "app/core/model/json.h"
#include "app/core/model/json_read.h"
#include "app/core/records/json_read.h"

#include <QCborArray>

namespace quorvel::app {

QCborMap syncQueueEntry(const QueuedServiceEntry &entry, const QDateTime &attempt) {
    // The body that goes out, and the time of the failed send after it.
    QCborMap json = entry.toJson();
    // Inserted after toJson's keys, so the timestamp ends the map; queuedServiceEntryFromJson
    // never reads it back.
    json.insert(QStringLiteral("timestamp"), localIsoText(attempt));
    return json;
}

QueuedServiceEntry queuedServiceEntryFromJson(const QCborMap &stored) {
    QueuedServiceEntry entry;
    entry.taskId = json::requireText(stored, QStringLiteral("taskId"));
    entry.type = json::requireText(stored, QStringLiteral("type"));
    entry.serial = json::optionalText(stored, QStringLiteral("serial"));
    entry.note = json::optionalText(stored, QStringLiteral("note"));
    // An absent express reads as false; a present one that is no flag throws.
    entry.express = json::optionalBool(stored, QStringLiteral("express")).value_or(false);
    return entry;
}

QList<QCborMap> decodeSyncQueue(const std::optional<QString> &stored) {
    if (!stored)
        return {};
    // Text that is not JSON, or JSON that is not a list, throws here; the identity reader keeps
    // each object exactly as stored.
    const QCborArray list = json::requireList(json::parse(QStringView(*stored)), QString(kSyncQueueKey));
    return records::readList(list, [](const QCborMap &entry) { return entry; });
}

QString encodeSyncQueue(const QList<QCborMap> &entries) {
    QCborArray list;
    for (const QCborMap &entry : entries)
        list.append(entry);
    return QString::fromUtf8(json::write(list));
}

bool sameSyncQueueEntry(const QCborMap &a, const QCborMap &b) {
    // With equal sizes, finding every key of `a` in `b` with an equal value proves the same key
    // set: {x:1,y:2} and {y:2,x:1} match, while {x:1} and {x:1,y:2} fail here.
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto found = b.constFind(it.key());
        if (found == b.cend() || QCborValue(found.value()) != QCborValue(it.value()))
            return false;
    }
    return true;
}

std::optional<QString> syncQueueEntryAccount(const QCborMap &entry) {
    const QCborValue account = entry.value(QString(kSyncQueueAccountKey));
    // A present account that is not text, such as a number, counts as no account, like an older
    // entry's.
    if (!account.isString())
        return std::nullopt;
    return account.toString();
}

QCborMap withSyncQueueAccount(QCborMap entry, const QString &accountId) {
    // Removing first moves the id to the end even when the entry already had one; insert alone
    // would replace it in its old place.
    entry.remove(QString(kSyncQueueAccountKey));
    entry.insert(QString(kSyncQueueAccountKey), accountId);
    return entry;
}

SyncQueueAside decodeSyncQueueAside(const std::optional<QString> &stored) {
    SyncQueueAside aside;
    if (!stored)
        return aside;
    try {
        const QCborMap record = json::parse(QStringView(*stored)).toMap();
        const QCborArray texts = record.value(QStringLiteral("texts")).toArray();
        for (const QCborValue &text : texts) {
            if (text.isString())
                aside.texts.append(text.toString());
        }
        // A missing or non-flag `reported` reads as true, and non-text elements of `texts` are
        // dropped.
        aside.reported = record.value(QStringLiteral("reported")).toBool(true);
        // A record is accepted only if it has a `texts` key or yielded texts; an object without
        // it, or JSON that is no object, falls through.
        if (!aside.texts.isEmpty() || record.contains(QStringLiteral("texts")))
            return aside;
    } catch (const std::exception &) {
        // Kept as it is, below.
    }
    // The whole unreadable stored text becomes the only text, marked reported.
    return SyncQueueAside{{*stored}, true};
}

QString encodeSyncQueueAside(const SyncQueueAside &aside) {
    QCborMap record;
    record.insert(QStringLiteral("reported"), aside.reported);
    record.insert(QStringLiteral("texts"), QCborArray::fromStringList(aside.texts));
    return QString::fromUtf8(json::write(record));
}

} // namespace quorvel::app
