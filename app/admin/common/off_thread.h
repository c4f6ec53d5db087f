#pragma once

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace quorvel::app::admin {

// Runs pure work on the thread pool and ends with its result on the
// awaiting thread, whose event loop runs meanwhile. `work` owns what it
// reads (values, never references into a page or a state).
template <typename Work> QCoro::Task<std::invoke_result_t<Work>> offThread(Work work) {
    using Result = std::invoke_result_t<Work>;
    // The future hands out copies of its result: it keeps a pointer, and
    // the result is moved out of it.
    QFuture<std::shared_ptr<Result>> future =
        QtConcurrent::run([work = std::move(work)]() mutable { return std::make_shared<Result>(work()); });
    const std::shared_ptr<Result> done = co_await std::move(future);
    Result result = std::move(*done);
    co_return result;
}

} // namespace quorvel::app::admin
