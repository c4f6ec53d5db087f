#pragma once

// Test-only: the calendar's two fetches over in-memory data, with optional
// gates that hold a fetch until the test releases it.

#include "app/core/model/errors.h"
#include "app/operations/calendar/calendar_state.h"

#include <QTimer>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quorvel::test {

// Holds the coroutines that await it until release(); they resume from the
// event loop, never inside release() itself.
class Gate {
public:
    void release() {
        m_open = true;
        for (const std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
            QTimer::singleShot(0, [waiter]() { waiter.resume(); });
    }

    auto operator co_await() {
        struct Awaiter {
            Gate *gate;
            bool await_ready() const noexcept { return gate->m_open; }
            void await_suspend(std::coroutine_handle<> waiter) { gate->m_waiters.append(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }

private:
    bool m_open = false;
    QList<std::coroutine_handle<>> m_waiters;
};

struct FakeCalendarBackend {
    QList<app::CalendarEntry> entries;
    QList<app::Account> accounts;
    bool fail = false;
    // Each fetch of the entries takes the next gate, when there is one, and
    // waits until it fires.
    QList<std::shared_ptr<Gate>> gates;
    int finishedFetches = 0;

    std::shared_ptr<Gate> addGate() {
        gates.append(std::make_shared<Gate>());
        return gates.last();
    }
};

inline QCoro::Task<QList<app::CalendarEntry>> fetchFakeEntries(std::shared_ptr<FakeCalendarBackend> backend) {
    const QList<app::CalendarEntry> entries = backend->entries;
    const bool fail = backend->fail;
    if (!backend->gates.isEmpty()) {
        const std::shared_ptr<Gate> gate = backend->gates.takeFirst();
        co_await *gate;
    }
    ++backend->finishedFetches;
    if (fail)
        throw app::PlainError(QStringLiteral("Verbindung fehlgeschlagen"));
    co_return entries;
}

inline QCoro::Task<QList<app::Account>> fetchFakeAccounts(std::shared_ptr<FakeCalendarBackend> backend) {
    QList<app::Account> accounts = backend->accounts; // co_return would move from the member
    co_return accounts;
}

inline app::CalendarSource fakeCalendarSource(const std::shared_ptr<FakeCalendarBackend> &backend) {
    return {[backend]() { return fetchFakeEntries(backend); },
            [backend]() {
                return fetchFakeAccounts(backend);
            }};
}

inline QCoro::Task<std::shared_ptr<app::Preferences>> unavailablePreferences() {
    throw std::runtime_error("no preferences store");
    co_return std::shared_ptr<app::Preferences>();
}

} // namespace quorvel::test
