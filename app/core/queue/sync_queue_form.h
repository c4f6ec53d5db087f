#pragma once

#include <QCborMap>
#include <QDateTime>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <optional>

// The stored form of the offline queue of service entries.
namespace quorvel::app {

inline constexpr QLatin1String kSyncQueueKey("sync_queue");

// What is sent for a queued service entry (the timestamp stays in the queue).
struct QueuedServiceEntry {
    QString taskId;
    QString type;
    std::optional<QString> serial;
    std::optional<QString> note;
    bool express = false;

    friend bool operator==(const QueuedServiceEntry &, const QueuedServiceEntry &) = default;
};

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

} // namespace quorvel::app
