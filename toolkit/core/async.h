#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>

namespace quorvel::toolkit {

// Waits `duration` on the event loop. Precise by default: a coarse timer may
// fire early, and the application's pauses must not.
QCoro::Task<> delay(std::chrono::milliseconds duration, Qt::TimerType type = Qt::PreciseTimer);

// Resumes after the events already queued have run (the "after this frame" of
// a layout pass).
QCoro::Task<> nextTurn();

} // namespace quorvel::toolkit
