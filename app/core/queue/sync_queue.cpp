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
QCoro::Task<QList<QCborMap>> readQueue(SecureStorage store) {
    const QString key(kSyncQueueKey);
    QCoro::Task<std::optional<QString>> reading = store.read(key);
    const std::optional<QString> stored = co_await std::move(reading);
    co_return decodeSyncQueue(stored);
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

QList<QCborMap> withoutSent(QList<QCborMap> queue, const QList<QCborMap> &sent) {
    for (const QCborMap &entry : sent) {
        const auto found = std::find_if(queue.begin(), queue.end(), [&entry](const QCborMap &queued) {
            return sameSyncQueueEntry(queued, entry);
        });
        if (found != queue.end())
            queue.erase(found);
    }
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

} // namespace

SyncQueue::SyncQueue() = default;

SyncQueue::SyncQueue(SecureStorage store)
    : m_store(store) {}

QCoro::Task<QList<QCborMap>> SyncQueue::loadSyncQueue() const {
    // Under the lock too, so that a load sees every append issued before it.
    return updateQueue(m_store, [](const QList<QCborMap> &queue) { return queue; });
}

QCoro::Task<> SyncQueue::enqueueServiceEntry(QCborMap entry) const {
    QCoro::Task<QList<QCborMap>> updating = updateQueue(
        m_store, [entry](const QList<QCborMap> &queue) { return queue + QList<QCborMap>{entry}; });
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
    QCoro::Task<QList<QCborMap>> loading = loadSyncQueue();
    const QList<QCborMap> queue = co_await std::move(loading);
    if (queue.isEmpty())
        co_return;
    // A second run that was started while this one loaded finds `syncing` set here.
    if (!shown() || host->syncing())
        co_return;
    host->hapticSyncStarted();
    host->markSyncStarted(queue);

    QList<QCborMap> sent;
    for (const QCborMap &stored : queue) {
        if (!shown())
            break;
        host->setSyncCurrent(host->syncCurrent() + 1);
        bool accepted = false;
        try {
            const QueuedServiceEntry entry = queuedServiceEntryFromJson(stored);
            QCoro::Task<> sending = send(entry);
            co_await std::move(sending);
            accepted = true;
        } catch (const std::exception &error) {
            qCDebug(lcSyncQueue) << "Sync failed:" << error.what();
        } catch (...) {
            qCDebug(lcSyncQueue) << "Sync failed";
        }
        if (!accepted) {
            if (shown())
                host->markSyncFailed();
            break;
        }
        sent.append(stored);
        QCoro::Task<> pausing = pauseAtLeast(pauseAfterSend);
        co_await std::move(pausing);
    }

    QList<QCborMap> left;
    bool updated = false;
    try {
        QCoro::Task<QList<QCborMap>> removing =
            updateQueue(store, [sent](const QList<QCborMap> &stored) { return withoutSent(stored, sent); });
        left = co_await std::move(removing);
        updated = true;
    } catch (const std::exception &error) {
        // The sent entries are still stored and would go again with the next
        // run: stop automatic runs as after a failed send.
        qCWarning(lcSyncQueue) << "Sync queue not updated:" << error.what();
    }
    if (!shown())
        co_return;
    if (!updated) {
        left = withoutSent(queue, sent);
        host->markSyncFailed();
    }
    host->markSyncFinished(left);
    if (host->syncFailed()) {
        host->vibrate();
    } else if (!sent.isEmpty()) {
        host->hapticSyncSucceeded();
        QCoro::Task<> fetching = host->fetchProvision();
        Q_UNUSED(fetching)
    }
}

} // namespace quorvel::app
