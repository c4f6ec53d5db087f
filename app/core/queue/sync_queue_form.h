#pragma once

#include "app/core/records/writes.h"

#include <QCborMap>
#include <QDateTime>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The stored form of the offline queue of service entries.
namespace quorvel::app {

inline constexpr QLatin1String kSyncQueueKey("sync_queue");
// Stored queues that could not be read, kept for a later look instead of
// being lost (syncQueueAsideRecord).
inline constexpr QLatin1String kSyncQueueAsideKey("sync_queue_unreadable");
// The key of an entry that names the account that queued it. Entries stored
// by older versions lack it.
inline constexpr QLatin1String kSyncQueueAccountKey("accountId");

// What is sent for a queued service entry (the timestamp stays in the queue).
using QueuedServiceEntry = ServiceEntryWrite;

// The stored form of an entry whose send failed at `attempt`: taskId, type,
// serial ("" when none), note ("" when none), express, timestamp (local time,
// ISO-8601 without zone), in this order.
QCborMap syncQueueEntry(const QueuedServiceEntry &entry, const QDateTime &attempt);

// Reads a stored entry for sending: taskId and type must be texts, serial and
// note texts or absent, express a flag (absent is false). Throws TypeError.
QueuedServiceEntry queuedServiceEntryFromJson(const QCborMap &stored);

// The stored text of the queue and back. An absent key is the empty queue; a
// text that is not JSON throws FormatError, one that is not a list of objects
// TypeError. Entries keep their key order.
QList<QCborMap> decodeSyncQueue(const std::optional<QString> &stored);
QString encodeSyncQueue(const QList<QCborMap> &entries);

// Same keys with equal values, in whatever order.
bool sameSyncQueueEntry(const QCborMap &a, const QCborMap &b);

// The account an entry was queued by; none for an entry of an older version.
std::optional<QString> syncQueueEntryAccount(const QCborMap &entry);
// The entry with the account's id as its last key.
QCborMap withSyncQueueAccount(QCborMap entry, const QString &accountId);

// The record under kSyncQueueAsideKey: {"reported": flag, "texts": [the
// unreadable stored texts, oldest first]}. `reported` is false until the
// dashboard has told about the latest text. A record that cannot be read
// itself is kept as the first of the texts.
struct SyncQueueAside {
    QStringList texts;
    bool reported = true;
};
SyncQueueAside decodeSyncQueueAside(const std::optional<QString> &stored);
QString encodeSyncQueueAside(const SyncQueueAside &aside);

} // namespace quorvel::app
