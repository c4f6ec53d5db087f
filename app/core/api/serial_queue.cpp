/*
 * Passes a SerialQueue's turn on when a Turn is released, destroyed or overwritten by assignment:
 * an idle queue is freed, otherwise the first waiter resumes later from the event loop.
 */
#include "app/core/api/serial_queue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quorvel::app {

SerialQueue::Turn &SerialQueue::Turn::operator=(Turn &&other) noexcept {
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void SerialQueue::Turn::release() {
    // Taking the state out first makes a second release, or the destructor after one, do nothing.
    const std::shared_ptr<State> state = std::exchange(m_state, nullptr);
    if (!state)
        return;
    if (state->waiters.empty()) {
        state->busy = false;
        return;
    }
    // The queue stays busy: the turn passes straight to the first waiter.
    const std::coroutine_handle<> waiter = state->waiters.front();
    state->waiters.pop_front();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [waiter]() { waiter.resume(); }, Qt::QueuedConnection);
}

} // namespace quorvel::app
