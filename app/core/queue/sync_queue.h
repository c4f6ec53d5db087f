#pragma once

#include "app/core/platform/secure_storage.h"

#include <QCborMap>
#include <QDateTime>
#include <QLatin1String>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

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

// What the employee dashboard offers a run of the queue. Every hook that
// changes state also redraws. A run calls the hooks only while the dashboard
// object it was given exists and stillShown() is true.
class SyncQueueHooks {
public:
    virtual ~SyncQueueHooks() = default;

    virtual bool stillShown() const { return true; }
    virtual bool syncing() const = 0;
    virtual bool syncFailed() const = 0;
    virtual int syncCurrent() const = 0;
    virtual void setSyncCurrent(int current) = 0;
    virtual void markSyncStarted(const QList<QCborMap> &queue) = 0;
    virtual void markSyncFailed() = 0;
    virtual void markSyncFinished(const QList<QCborMap> &left) = 0;
    // Started and not awaited by the run.
    virtual QCoro::Task<> fetchProvision() = 0;

    virtual void hapticSyncStarted() = 0;   // a run begins
    virtual void hapticSyncSucceeded() = 0; // a run sent at least one entry and did not fail
    virtual void vibrate() = 0;             // a run stopped at a failure
};

// Sends one entry (POST /services); a failure is any exception.
using SendServiceEntry = std::function<QCoro::Task<>(QueuedServiceEntry entry)>;

// The offline queue of service entries under `sync_queue` in the secure store.
// Every read-modify-write of the key runs under one lock, so an entry appended
// while another operation (a run's final update included) is under way is
// never lost.
class SyncQueue {
public:
    static constexpr std::chrono::milliseconds kPauseAfterSend{600};

    SyncQueue(); // on Platform::messenger()
    explicit SyncQueue(SecureStorage store);

    QCoro::Task<QList<QCborMap>> loadSyncQueue() const;
    QCoro::Task<> enqueueServiceEntry(QCborMap entry) const;
    QCoro::Task<> clearSyncQueue() const;

    // Sends the queue oldest first, one entry at a time with at least
    // kPauseAfterSend after each success, stopping at the first failure; then
    // removes the sent entries from the queue as it is stored at that moment.
    // `hooks` must live as long as `dashboard` (normally they are one object).
    QCoro::Task<> flushSyncQueue(QObject *dashboard, SyncQueueHooks &hooks, SendServiceEntry send) const;

private:
    SecureStorage m_store;
};

} // namespace quorvel::app
