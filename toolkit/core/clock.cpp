/*
 * Keeps an optional fixed time in a function-local static that now(), today() and the epoch
 * milliseconds read before falling back to the system clock; ScopedClock saves and restores it.
 */
#include "toolkit/core/clock.h"

namespace quorvel::toolkit {

namespace {
std::optional<QDateTime> &fixedNow() {
    static std::optional<QDateTime> value;
    return value;
}
} // namespace

QDateTime Clock::now() {
    if (const auto &fixed = fixedNow())
        return fixed->toLocalTime();
    return QDateTime::currentDateTime();
}

QDate Clock::today() {
    return now().date();
}

qint64 Clock::currentMSecsSinceEpoch() {
    return now().toMSecsSinceEpoch();
}

void Clock::setNow(const QDateTime &now) {
    fixedNow() = now;
}

void Clock::advance(qint64 milliseconds) {
    // Without a fixed time nothing moves.
    if (auto &fixed = fixedNow())
        fixed = fixed->addMSecs(milliseconds);
}

void Clock::reset() {
    fixedNow().reset();
}

bool Clock::isFixed() {
    return fixedNow().has_value();
}

ScopedClock::ScopedClock(const QDateTime &now)
    : m_previous(fixedNow()) {
    Clock::setNow(now);
}

ScopedClock::~ScopedClock() {
    fixedNow() = m_previous;
}

} // namespace quorvel::toolkit
