/*
 * Turns a single-shot timer held in the coroutine frame into an awaitable wait, and nextTurn is a
 * zero-length wait that resumes after events already queued.
 */
#include "toolkit/core/async.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace quorvel::toolkit {

QCoro::Task<> delay(std::chrono::milliseconds duration, Qt::TimerType type) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(type);
    timer.setInterval(duration);
    timer.start();
    co_await timer;
}

QCoro::Task<> nextTurn() {
    co_await delay(std::chrono::milliseconds(0));
}

} // namespace quorvel::toolkit
