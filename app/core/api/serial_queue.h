#pragma once

#include <coroutine>
#include <deque>
#include <memory>

namespace quorvel::app {

// Lets asynchronous steps run one at a time, in the order in which they
// asked for their turn:
//
//     auto waiting = queue.next();
//     SerialQueue::Turn turn = co_await waiting;
//     ... // the turn ends when `turn` is destroyed, also by an exception
//
// The next waiter resumes from the event loop, never inside the releasing
// step's own stack.
class SerialQueue {
    struct State {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiters;
    };

public:
    class Turn {
    public:
        Turn() = default;
        Turn(Turn &&other) noexcept = default;
        Turn &operator=(Turn &&other) noexcept;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn() { release(); }
        void release();

    private:
        friend class SerialQueue;
        explicit Turn(std::shared_ptr<State> state)
            : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept {
            if (state->busy)
                return false;
            state->busy = true;
            return true;
        }
        void await_suspend(std::coroutine_handle<> waiter) const { state->waiters.push_back(waiter); }
        Turn await_resume() const { return Turn(state); }
    };

    Awaiter next() const { return Awaiter{m_state}; }
    bool busy() const { return m_state->busy; }
    std::size_t waiting() const { return m_state->waiters.size(); }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace quorvel::app
