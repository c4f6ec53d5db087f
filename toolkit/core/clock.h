#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace quorvel::toolkit {

// The one source of "now" for the application. Tests fix it with setNow();
// a fixed clock stands still until it is set again or advanced.
class Clock {
public:
    static QDateTime now(); // local time
    static QDate today();   // the local calendar date of now()
    static qint64 currentMSecsSinceEpoch();

    static void setNow(const QDateTime &now);
    static void advance(qint64 milliseconds); // only moves a fixed clock
    static void reset();                      // back to the system clock
    static bool isFixed();
};

// Fixes the clock for a scope and restores the earlier state afterwards.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime &now);
    ~ScopedClock();
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    std::optional<QDateTime> m_previous;
};

} // namespace quorvel::toolkit
