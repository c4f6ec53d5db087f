#pragma once

#include "app/core/platform/secure_storage.h"
#include "app/core/queue/sync_queue_form.h"

#include <QCborMap>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace quorvel::app {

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
    SyncQueue(); // on Platform::messenger()
    explicit SyncQueue(SecureStorage store);

    QCoro::Task<QList<QCborMap>> loadSyncQueue() const;
    QCoro::Task<> enqueueServiceEntry(QCborMap entry) const;
    QCoro::Task<> clearSyncQueue() const;

    // Sends the queue oldest first, one entry at a time with at least
    // `pauseAfterSend` after each success (the service's setting,
    // ApiSettings::queuePause), stopping at the first failure; then removes
    // the sent entries from the queue as it is stored at that moment.
    // The run ends when `owner` is gone; `hooks` must live as long as `owner`
    // (normally they are one object).
    QCoro::Task<> flushSyncQueue(QObject *owner, SyncQueueHooks &hooks, SendServiceEntry send,
                                 std::chrono::milliseconds pauseAfterSend) const;

private:
    SecureStorage m_store;
};

} // namespace quorvel::app
