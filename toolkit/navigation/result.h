#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::toolkit {

using ResultCallback = std::function<void(const QVariant &result)>;

// The result of a page or an overlay, reported once when it closes. The
// report is delivered from the event loop after the close has finished, so
// the waiter never runs in the middle of the navigator's own bookkeeping.
class PendingResult {
public:
    PendingResult();

    // Delivers `result` (later, from the event loop); only the first call counts.
    void complete(const QVariant &result) const;
    bool isCompleted() const;

    void onResult(ResultCallback callback) const;
    QCoro::Task<QVariant> result() const;

private:
    struct State {
        std::optional<QVariant> value;
        bool delivered = false;
        std::vector<ResultCallback> callbacks;
    };
    struct Awaiter;
    std::shared_ptr<State> m_state;
};

} // namespace quorvel::toolkit
