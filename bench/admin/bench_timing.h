#pragma once

// The timing of the administration table benchmarks: medians over repeated
// runs and one line per target.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace quorvel::bench {

inline constexpr int kRuns = 25;
inline constexpr double kTargetMs = 16.0;

inline void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Median of the runs of `step` in milliseconds; `reset` runs untimed between them.
inline double medianMs(const std::function<void()> &step, const std::function<void()> &reset) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        reset();
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

inline void report(QTextStream &out, const char *name, double ms, double target) {
    out << name << ": " << QString::number(ms, 'f', 2) << " ms (target " << target
        << " ms): " << (ms <= target ? "met" : "missed") << Qt::endl;
}

} // namespace quorvel::bench
