#pragma once

#include "app/core/model/errors.h"
#include "app/core/platform/secure_storage.h"
#include "app/core/queue/sync_queue_form.h"

#include <QCborMap>
#include <QList>
#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvel::app {

// What the employee dashboard offers a run of the queue. Every hook that
// changes state also redraws. A run calls the hooks only while the dashboard
// object it was given exists and stillShown() is true.
class SyncQueueHooks {
public:
    virtual ~SyncQueueHooks() = default;

    virtual bool stillShown() const { return true; }
    // The id of the account of the stored token (known without the backend);
    // empty when nobody is signed in or the account is not known yet. A run
    // sends only while it is the account that the run began for.
    virtual QString signedInAccountId() const = 0;
    virtual bool syncing() const = 0;
    virtual bool syncFailed() const = 0;
    virtual int syncCurrent() const = 0;
    virtual void setSyncCurrent(int current) = 0;
    virtual void markSyncStarted(const QList<QCborMap> &queue) = 0;
    virtual void markSyncFailed() = 0;
    virtual void markSyncFinished(const QList<QCborMap> &left) = 0;
    // The backend refused `entry` for good (EntryRefused); it has left the
    // stored queue, and the run goes on with the next one.
    virtual void markEntryRefused(const QCborMap &entry, const QString &reason) = 0;
    // A stored queue that could not be read was kept aside and a fresh one
    // begun (said once per unreadable queue).
    virtual void markUnreadableKeptAside() = 0;
    // Started and not awaited by the run.
    virtual QCoro::Task<> fetchProvision() = 0;

    virtual void hapticSyncStarted() = 0;   // a run begins
    virtual void hapticSyncSucceeded() = 0; // a run sent at least one entry and did not fail
    virtual void vibrate() = 0;             // a run stopped at a failure
};

// Sends one entry (POST /services); a failure is any exception. EntryRefused
// says that the backend will never take the entry as it is.
using SendServiceEntry = std::function<QCoro::Task<>(QueuedServiceEntry entry)>;

// The backend refused an entry for good (an answer in the 400s but 401, 408
// and 429); `reason` is the backend's message.
class EntryRefused : public Error {
public:
    explicit EntryRefused(QString reason);
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// One account's part of the stored queue.
struct SyncQueueLoad {
    QList<QCborMap> entries; // oldest first
    // A stored queue that could not be read was kept aside (under
    // kSyncQueueAsideKey) since the last load that said so.
    bool unreadableKeptAside = false;
};

// The keys of the queue in the secure store: a sign-out keeps them, since the
// entries belong to their account and wait for its next sign-in.
QStringList syncQueueStoreKeys();

// The offline queue of service entries under `sync_queue` in the secure store.
// Every entry carries the id of the account that queued it, and every
// operation works on one account's entries only: the others stay as they
// are, in their places. Entries stored without an account (by an older
// version, which wiped the queue at each sign-out, so they are the signed-in
// account's) are taken over by the first account that reaches the queue.
// Every read-modify-write of the key runs under one lock, so an entry
// appended while another operation (a run's removal of a sent entry
// included) is under way is never lost. A stored queue that cannot be read
// is kept aside under kSyncQueueAsideKey and a fresh queue begins.
class SyncQueue {
public:
    SyncQueue(); // on Platform::messenger()
    explicit SyncQueue(SecureStorage store);

    QCoro::Task<SyncQueueLoad> loadSyncQueue(QString accountId) const;
    // Appends the entry with the account's id. None: the stored token's
    // account is not known yet (a start without the backend before any
    // copy of it was kept); the entry is stored without account, the others
    // stay as they are, and the first account to reach the queue takes it
    // over as an older version's.
    QCoro::Task<> enqueueServiceEntry(std::optional<QString> accountId, QCborMap entry) const;
    // Deletes the key (every account's entries).
    QCoro::Task<> clearSyncQueue() const;

    // Sends the signed-in account's entries oldest first, one at a time with
    // at least `pauseAfterSend` after each success (the service's setting,
    // ApiSettings::queuePause). Each sent entry leaves the stored queue as
    // soon as its send succeeded, so an interruption at any point repeats at
    // most the one entry in flight. An entry the backend refuses
    // (EntryRefused) leaves too and the run goes on; any other failure stops
    // the run there. The run ends when `owner` is gone, the dashboard is no
    // longer shown or another account (or nobody) is signed in; `hooks` must
    // live as long as `owner` (normally they are one object).
    QCoro::Task<> flushSyncQueue(QObject *owner, SyncQueueHooks &hooks, SendServiceEntry send,
                                 std::chrono::milliseconds pauseAfterSend) const;

private:
    SecureStorage m_store;
};

} // namespace quorvel::app
