#include "toolkit/navigation/result.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace quorvel::toolkit {

PendingResult::PendingResult()
    : m_state(std::make_shared<State>()) {}

void PendingResult::complete(const QVariant &result) const {
    if (m_state->value)
        return;
    m_state->value = result;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state = m_state]() {
            state->delivered = true;
            const auto callbacks = std::exchange(state->callbacks, {});
            for (const auto &callback : callbacks)
                callback(*state->value);
        },
        Qt::QueuedConnection);
}

bool PendingResult::isCompleted() const {
    return m_state->value.has_value();
}

void PendingResult::onResult(ResultCallback callback) const {
    if (m_state->delivered) {
        // Keep the promise of a later delivery also for late listeners.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [state = m_state, callback]() { callback(*state->value); },
            Qt::QueuedConnection);
        return;
    }
    m_state->callbacks.push_back(std::move(callback));
}

// Holds its outcome in the shared state, not in itself: the awaiter object may
// be copied or moved by the compiler.
struct PendingResult::Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return state->delivered; }
    void await_suspend(std::coroutine_handle<> handle) const {
        state->callbacks.push_back([handle](const QVariant &) { handle.resume(); });
    }
    QVariant await_resume() const { return *state->value; }
};

QCoro::Task<QVariant> PendingResult::result() const {
    const std::shared_ptr<State> state = m_state;
    Awaiter awaiter{state};
    co_await awaiter;
    co_return *state->value;
}

} // namespace quorvel::toolkit
