#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <utility>

namespace quorvel::app {

// One call of a joined load: awaits `call` into `into`, and keeps its failure
// in `failure` unless an earlier call's is there already. A joined load
// starts all its calls, awaits each of them this way (so none runs on
// without an owner), then rethrows the first failure.
template <typename T> QCoro::Task<> awaitJoined(QCoro::Task<T> call, T &into, std::exception_ptr &failure) {
    try {
        T value = co_await std::move(call);
        into = std::move(value);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
}

} // namespace quorvel::app
