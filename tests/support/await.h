#pragma once

// Test-only: waits for a task in a nested event loop and returns its result,
// rethrowing what the task threw (QCoro's own waitFor never returns then).

#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <stdexcept>

namespace quorvel::test {

namespace detail {
template <typename T>
QCoro::Task<> capture(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error, bool &finished,
                      QEventLoop &loop)
{
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    finished = true;
    loop.quit();
}

inline QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr &error, bool &finished, QEventLoop &loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    finished = true;
    loop.quit();
}

inline void runLoop(bool &finished, QEventLoop &loop, int timeoutMs)
{
    if (finished)
        return;
    QTimer::singleShot(timeoutMs, &loop, [&loop]() { loop.exit(1); });
    if (loop.exec() != 0 && !finished)
        throw std::runtime_error("await: timed out");
}
} // namespace detail

template <typename T> T await(QCoro::Task<T> task, int timeoutMs = 30000)
{
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool finished = false;
    detail::capture(std::move(task), result, error, finished, loop);
    detail::runLoop(finished, loop, timeoutMs);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void await(QCoro::Task<> task, int timeoutMs = 30000)
{
    QEventLoop loop;
    std::exception_ptr error;
    bool finished = false;
    detail::captureVoid(std::move(task), error, finished, loop);
    detail::runLoop(finished, loop, timeoutMs);
    if (error)
        std::rethrow_exception(error);
}

} // namespace quorvel::test
