#pragma once

// The timing of the administration table benchmarks: the page benchmarks'
// medians with the tables' run count and target.

#include "bench/frame_timing.h"

namespace quorvel::bench {

inline constexpr int kRuns = 25;
inline constexpr double kTargetMs = 16.0;

// Median of kRuns runs of `step` in milliseconds; `reset` runs untimed between them.
inline double medianMs(const std::function<void()> &step, const std::function<void()> &reset) {
    return medianMs(kRuns, step, reset);
}

} // namespace quorvel::bench
