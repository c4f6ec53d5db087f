#include "app/core/queue/sync_queue.h"

#include "app/core/queue/async_mutex.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <functional>

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcSyncQueue, "quorvel.queue")

namespace {

// One lock for the key, whichever store object reaches it.
AsyncMutex &queueLock() {
    static AsyncMutex lock;
    return lock;
}

// Resumes from the event loop after the timer fired, so the timer is not
// destroyed inside its own signal.
struct TimerAwaiter {
    QTimer *timer;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const {
        QObject::connect(
            timer, &QTimer::timeout, timer, [waiter]() { waiter.resume(); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        timer->start();
    }
    void await_resume() const noexcept {}
};

// A precise timer does not fire early; the clock check makes "at least" hold
// whatever the timer does.
QCoro::Task<> pauseAtLeast(std::chrono::milliseconds duration) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 remaining = duration.count() - clock.elapsed();
        if (remaining <= 0)
            co_return;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        timer.setInterval(int(remaining));
        TimerAwaiter awaiter{&timer};
        co_await awaiter;
    }
}

// The unlocked steps; callers hold queueLock().

// Moves an unreadable stored text aside: first into the record of kept
// texts, then the key goes, so that an interruption in between loses
// nothing (the text is kept twice at worst).
QCoro::Task<> keepAside(SecureStorage store, QString unreadable) {
    const QString asideKey(kSyncQueueAsideKey);
    QCoro::Task<std::optional<QString>> reading = store.read(asideKey);
    const std::optional<QString> stored = co_await std::move(reading);
    SyncQueueAside aside = decodeSyncQueueAside(stored);
    aside.texts.append(unreadable);
    aside.reported = false;
    QCoro::Task<> writing = store.write(asideKey, encodeSyncQueueAside(aside));
    co_await std::move(writing);
    QCoro::Task<> removing = store.remove(QString(kSyncQueueKey));
    co_await std::move(removing);
}

QCoro::Task<QList<QCborMap>> readQueue(SecureStorage store) {
    const QString key(kSyncQueueKey);
    QCoro::Task<std::optional<QString>> reading = store.read(key);
    const std::optional<QString> stored = co_await std::move(reading);
    QList<QCborMap> entries;
    bool unreadable = false;
    try {
        entries = decodeSyncQueue(stored);
    } catch (const FormatError &error) {
        qCWarning(lcSyncQueue).noquote() << u"Warteschlange nicht lesbar, beiseitegelegt: " % error.text();
        unreadable = true;
    } catch (const TypeError &error) {
        qCWarning(lcSyncQueue).noquote() << u"Warteschlange nicht lesbar, beiseitegelegt: " % error.text();
        unreadable = true;
    }
    if (unreadable) {
        QCoro::Task<> keeping = keepAside(store, *stored);
        co_await std::move(keeping);
    }
    co_return entries;
}

QCoro::Task<> writeQueue(SecureStorage store, QList<QCborMap> entries) {
    const QString key(kSyncQueueKey);
    if (entries.isEmpty()) {
        QCoro::Task<> removing = store.remove(key);
        co_await std::move(removing);
        co_return;
    }
    const QString text = encodeSyncQueue(entries);
    QCoro::Task<> writing = store.write(key, text);
    co_await std::move(writing);
}

// Entries of an older version, without account, become the account's.
QList<QCborMap> claimedBy(QList<QCborMap> queue, const QString &accountId) {
    for (QCborMap &entry : queue) {
        if (!syncQueueEntryAccount(entry))
            entry = withSyncQueueAccount(entry, accountId);
    }
    return queue;
}

QList<QCborMap> ofAccount(const QList<QCborMap> &queue, const QString &accountId) {
    QList<QCborMap> own;
    for (const QCborMap &entry : queue) {
        if (syncQueueEntryAccount(entry) == accountId)
            own.append(entry);
    }
    return own;
}

QList<QCborMap> withoutFirst(QList<QCborMap> queue, const QCborMap &done) {
    const auto found = std::find_if(queue.begin(), queue.end(), [&done](const QCborMap &queued) {
        return sameSyncQueueEntry(queued, done);
    });
    if (found != queue.end())
        queue.erase(found);
    return queue;
}

// Read-modify-write of the stored queue under the lock; gives the queue as
// stored afterwards. Nothing is written when `change` keeps the queue as it is.
QCoro::Task<QList<QCborMap>> updateQueue(SecureStorage store,
                                         std::function<QList<QCborMap>(const QList<QCborMap> &)> change) {
    AsyncMutex::Acquire acquire = queueLock().lock();
    co_await acquire;
    const AsyncMutex::Guard guard(queueLock());
    QCoro::Task<QList<QCborMap>> reading = readQueue(store);
    const QList<QCborMap> current = co_await std::move(reading);
    QList<QCborMap> changed = change(current);
    if (changed != current) {
        QCoro::Task<> writing = writeQueue(store, changed);
        co_await std::move(writing);
    }
    co_return changed;
}

// Whether a kept-aside queue is still to be told about; marks it told.
QCoro::Task<bool> takeAsideNotice(SecureStorage store) {
    AsyncMutex::Acquire acquire = queueLock().lock();
    co_await acquire;
    const AsyncMutex::Guard guard(queueLock());
    const QString asideKey(kSyncQueueAsideKey);
    QCoro::Task<std::optional<QString>> reading = store.read(asideKey);
    const std::optional<QString> stored = co_await std::move(reading);
    if (!stored)
        co_return false;
    SyncQueueAside aside = decodeSyncQueueAside(stored);
    if (aside.reported)
        co_return false;
    aside.reported = true;
    QCoro::Task<> writing = store.write(asideKey, encodeSyncQueueAside(aside));
    co_await std::move(writing);
    co_return true;
}

} // namespace

EntryRefused::EntryRefused(QString reason)
    : Error(reason)
    , m_reason(std::move(reason)) {}

QStringList syncQueueStoreKeys() {
    return {QString(kSyncQueueKey), QString(kSyncQueueAsideKey)};
}

SyncQueue::SyncQueue() = default;

SyncQueue::SyncQueue(SecureStorage store)
    : m_store(store) {}

QCoro::Task<SyncQueueLoad> SyncQueue::loadSyncQueue(QString accountId) const {
    const SecureStorage store = m_store;
    // Under the lock too, so that a load sees every append issued before it.
    QCoro::Task<QList<QCborMap>> updating = updateQueue(store, [accountId](const QList<QCborMap> &queue) {
        return accountId.isEmpty() ? queue : claimedBy(queue, accountId);
    });
    const QList<QCborMap> queue = co_await std::move(updating);
    SyncQueueLoad load;
    if (!accountId.isEmpty())
        load.entries = ofAccount(queue, accountId);
    QCoro::Task<bool> noticing = takeAsideNotice(store);
    load.unreadableKeptAside = co_await std::move(noticing);
    co_return load;
}

QCoro::Task<> SyncQueue::enqueueServiceEntry(std::optional<QString> accountId, QCborMap entry) const {
    if (accountId && accountId->isEmpty())
        throw ArgumentError(QStringLiteral("accountId"), QStringLiteral("Kein angemeldetes Konto"),
                            *accountId);
    entry.remove(QString(kSyncQueueAccountKey));
    const QCborMap queued = accountId ? withSyncQueueAccount(std::move(entry), *accountId) : entry;
    QCoro::Task<QList<QCborMap>> updating =
        updateQueue(m_store, [queued, accountId](const QList<QCborMap> &queue) {
            return (accountId ? claimedBy(queue, *accountId) : queue) + QList<QCborMap>{queued};
        });
    co_await std::move(updating);
}

QCoro::Task<> SyncQueue::clearSyncQueue() const {
    const SecureStorage store = m_store;
    AsyncMutex::Acquire acquire = queueLock().lock();
    co_await acquire;
    const AsyncMutex::Guard guard(queueLock());
    QCoro::Task<> writing = writeQueue(store, {});
    co_await std::move(writing);
}

QCoro::Task<> SyncQueue::flushSyncQueue(QObject *owner, SyncQueueHooks &hooks, SendServiceEntry send,
                                        std::chrono::milliseconds pauseAfterSend) const {
    const SecureStorage store = m_store;
    const QPointer<QObject> alive(owner);
    SyncQueueHooks *const host = &hooks;
    const auto shown = [&alive, host]() {
        return !alive.isNull() && host->stillShown();
    };

    if (!shown() || host->syncing())
        co_return;
    const QString account = host->signedInAccountId();
    if (account.isEmpty())
        co_return;
    // Still the run's account: after a sign-out (a 401 on any call) the rest
    // waits for that account's next sign-in.
    const auto ownerSignedIn = [host, account]() {
        return host->signedInAccountId() == account;
    };
    QCoro::Task<SyncQueueLoad> loading = loadSyncQueue(account);
    const SyncQueueLoad load = co_await std::move(loading);
    if (load.unreadableKeptAside && shown())
        host->markUnreadableKeptAside();
    const QList<QCborMap> queue = load.entries;
    if (queue.isEmpty())
        co_return;
    // A second run that was started while this one loaded finds `syncing` set here.
    if (!shown() || host->syncing() || !ownerSignedIn())
        co_return;
    host->hapticSyncStarted();
    host->markSyncStarted(queue);

    enum class Outcome { Sent, Refused, Failed };
    int sentCount = 0;
    QList<QCborMap> done; // sent or refused, and removed from the store
    for (const QCborMap &stored : queue) {
        if (!shown() || !ownerSignedIn())
            break;
        host->setSyncCurrent(host->syncCurrent() + 1);
        Outcome outcome = Outcome::Failed;
        QString reason;
        try {
            const QueuedServiceEntry entry = queuedServiceEntryFromJson(stored);
            QCoro::Task<> sending = send(entry);
            co_await std::move(sending);
            outcome = Outcome::Sent;
        } catch (const EntryRefused &refused) {
            qCDebug(lcSyncQueue) << "Sync refused:" << refused.what();
            outcome = Outcome::Refused;
            reason = refused.reason();
        } catch (const std::exception &error) {
            qCDebug(lcSyncQueue) << "Sync failed:" << error.what();
        } catch (...) {
            qCDebug(lcSyncQueue) << "Sync failed";
        }
        if (outcome == Outcome::Failed) {
            if (shown() && ownerSignedIn())
                host->markSyncFailed();
            break;
        }
        // Out of the store before anything else, so that an interruption
        // from here on does not send it again.
        bool removed = false;
        try {
            QCoro::Task<QList<QCborMap>> removing = updateQueue(
                store, [stored](const QList<QCborMap> &now) { return withoutFirst(now, stored); });
            co_await std::move(removing);
            removed = true;
        } catch (const std::exception &error) {
            qCWarning(lcSyncQueue) << "Sync queue not updated:" << error.what();
        }
        if (!removed) {
            // The entry is still stored and would go again with the next
            // run: stop automatic runs as after a failed send.
            if (shown())
                host->markSyncFailed();
            break;
        }
        done.append(stored);
        if (outcome == Outcome::Refused) {
            if (shown())
                host->markEntryRefused(stored, reason);
            continue;
        }
        ++sentCount;
        QCoro::Task<> pausing = pauseAtLeast(pauseAfterSend);
        co_await std::move(pausing);
    }

    // The sent and refused entries have left the store already: what is left
    // to do is for the dashboard only.
    if (!shown())
        co_return;
    QList<QCborMap> left;
    bool reloaded = false;
    bool keptAside = false;
    try {
        // On a queue of this frame's own: the object the run was started
        // on may be a temporary, gone since the first await.
        const SyncQueue own(store);
        QCoro::Task<SyncQueueLoad> reloading = own.loadSyncQueue(account);
        const SyncQueueLoad now = co_await std::move(reloading);
        left = now.entries;
        keptAside = now.unreadableKeptAside;
        reloaded = true;
    } catch (const std::exception &error) {
        qCWarning(lcSyncQueue) << "Sync queue not read:" << error.what();
    }
    if (!shown())
        co_return;
    if (!reloaded) {
        left = queue;
        for (const QCborMap &entry : done)
            left = withoutFirst(left, entry);
    }
    if (keptAside)
        host->markUnreadableKeptAside();
    host->markSyncFinished(left);
    // After a sign-out the dashboard belongs to a session that has ended:
    // no signal, and no reload that would only fail.
    if (!ownerSignedIn())
        co_return;
    if (host->syncFailed()) {
        host->vibrate();
    } else if (sentCount > 0) {
        host->hapticSyncSucceeded();
        QCoro::Task<> fetching = host->fetchProvision();
        Q_UNUSED(fetching)
    }
}

} // namespace quorvel::app
