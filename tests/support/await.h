#pragma once

// Test-only: waits for a task in a nested event loop and returns its result,
// rethrowing what the task threw (QCoro's own waitFor never returns then).

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::test {

namespace detail {

// What the task's continuation reports. It is shared with the continuation,
// not kept on the waiting call's stack: after a timeout the wait has
// returned, and a task that finishes later must find nothing of it gone.
struct AwaitStateBase {
    std::exception_ptr error;
    bool finished = false;
    QPointer<QEventLoop> loop;

    void finish() {
        finished = true;
        if (loop)
            loop->quit();
    }
};

template <typename T> struct AwaitState : AwaitStateBase { std::optional<T> result; };

template <typename T> QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<AwaitState<T>> state) {
    try {
        T value = co_await std::move(task);
        state->result.emplace(std::move(value));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finish();
}

inline QCoro::Task<> captureVoid(QCoro::Task<> task, std::shared_ptr<AwaitStateBase> state) {
    try {
        co_await std::move(task);
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finish();
}

inline void runLoop(AwaitStateBase &state, int timeoutMs) {
    if (state.finished)
        return;
    QEventLoop loop;
    state.loop = &loop;
    bool timedOut = false;
    QTimer::singleShot(timeoutMs, &loop, [&loop, &timedOut]() {
        timedOut = true;
        loop.exit(1);
    });
    loop.exec();
    state.loop = nullptr;
    if (!state.finished)
        throw std::runtime_error(timedOut ? "await: timed out"
                                          : "await: the event loop ended before the task");
}

} // namespace detail

template <typename T> T await(QCoro::Task<T> task, int timeoutMs = 30000) {
    auto state = std::make_shared<detail::AwaitState<T>>();
    detail::capture(std::move(task), state);
    detail::runLoop(*state, timeoutMs);
    if (state->error)
        std::rethrow_exception(state->error);
    return std::move(*state->result);
}

inline void await(QCoro::Task<> task, int timeoutMs = 30000) {
    auto state = std::make_shared<detail::AwaitStateBase>();
    detail::captureVoid(std::move(task), state);
    detail::runLoop(*state, timeoutMs);
    if (state->error)
        std::rethrow_exception(state->error);
}

} // namespace quorvel::test
