#pragma once

#include <coroutine>
#include <deque>

namespace quorvel::app {

// A lock for read-modify-write steps of coroutines on the UI event loop (no
// threads): a coroutine that finds it held waits in arrival order, and the
// holder's release hands it to the next waiter, resumed from the event loop so
// that a long chain of waiters never nests resumptions.
//
//     AsyncMutex::Acquire acquire = mutex.lock();
//     co_await acquire;
//     const AsyncMutex::Guard guard(mutex); // releases at scope end
class AsyncMutex {
public:
    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex &) = delete;
    AsyncMutex &operator=(const AsyncMutex &) = delete;

    struct Acquire {
        AsyncMutex *mutex;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter) const;
        void await_resume() const noexcept {}
    };

    // Takes over the lock that an awaited Acquire obtained.
    class Guard {
    public:
        explicit Guard(AsyncMutex &mutex)
            : m_mutex(&mutex) {}
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        ~Guard() { m_mutex->unlock(); }

    private:
        AsyncMutex *m_mutex;
    };

    Acquire lock() { return Acquire{this}; }
    bool isLocked() const { return m_locked; }

private:
    void unlock();

    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};

} // namespace quorvel::app
