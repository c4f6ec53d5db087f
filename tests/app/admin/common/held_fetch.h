#pragma once

// Test-only: list fetches that wait until the test answers them, each with
// rows or with a failure, so loads can overlap and end in any order.

#include "app/core/model/errors.h"

#include <QList>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel::test {

template <typename T> class HeldFetch {
public:
    // Answers the fetch; it resumes from the event loop, never inside here.
    void succeed(QList<T> rows) { answer(std::move(rows), false); }
    void fail() { answer({}, true); }
    bool started() const { return m_started; }
    // The fetch resumed and handed its answer to the load.
    bool finished() const { return m_finished; }

    QCoro::Task<QList<T>> fetch() {
        m_started = true;
        co_await Wait{this};
        m_finished = true;
        if (m_failed)
            throw app::PlainError(QStringLiteral("Verbindung fehlgeschlagen"));
        QList<T> rows = m_rows; // co_return of a member would move from it
        co_return rows;
    }

private:
    struct Wait {
        HeldFetch *held;
        bool await_ready() const noexcept { return held->m_answered; }
        void await_suspend(std::coroutine_handle<> waiter) { held->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };

    void answer(QList<T> rows, bool failed) {
        m_rows = std::move(rows);
        m_failed = failed;
        m_answered = true;
        if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
            QTimer::singleShot(0, [waiter]() { waiter.resume(); });
    }

    QList<T> m_rows;
    bool m_failed = false;
    bool m_answered = false;
    bool m_started = false;
    bool m_finished = false;
    std::coroutine_handle<> m_waiter;
};

// Hands out one held fetch per call, in order, for a page's fetch callable.
template <typename T> class HeldFetches {
public:
    std::function<QCoro::Task<QList<T>>()> callable() {
        return [this]() {
            m_fetches.append(std::make_shared<HeldFetch<T>>());
            return m_fetches.last()->fetch();
        };
    }
    HeldFetch<T> &at(qsizetype index) { return *m_fetches.at(index); }
    qsizetype count() const { return m_fetches.size(); }

private:
    QList<std::shared_ptr<HeldFetch<T>>> m_fetches;
};

} // namespace quorvel::test
