#pragma once

#include <QPointer>

namespace quorvel::toolkit {

// Keeps a weak reference to an object across co_await: after each wait the
// coroutine asks alive() before it touches the object again.
//
//   auto guard = toolkit::guard(this);
//   const auto items = co_await api.load();
//   if (!guard.alive())
//       co_return;
template <typename T> class Guard {
public:
    explicit Guard(T *object)
        : m_object(object) {}
    bool alive() const { return !m_object.isNull(); }
    explicit operator bool() const { return alive(); }
    T *get() const { return m_object.data(); }
    T *operator->() const { return m_object.data(); }

private:
    QPointer<T> m_object;
};

template <typename T> Guard<T> guard(T *object) {
    return Guard<T>(object);
}

} // namespace quorvel::toolkit
