#include "app/core/queue/async_mutex.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quorvel::app {

bool AsyncMutex::Acquire::await_ready() const noexcept {
    if (mutex->m_locked)
        return false;
    mutex->m_locked = true;
    return true;
}

void AsyncMutex::Acquire::await_suspend(std::coroutine_handle<> waiter) const {
    mutex->m_waiters.push_back(waiter);
}

void AsyncMutex::unlock() {
    if (m_waiters.empty()) {
        m_locked = false;
        return;
    }
    // The lock passes straight to the next waiter, so no newcomer can overtake it.
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next]() { next.resume(); }, Qt::QueuedConnection);
}

} // namespace quorvel::app
