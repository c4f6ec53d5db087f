#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <concepts>
#include <functional>

namespace quorvel::app {

// Holder of one current value that tells its listeners when the value is
// replaced by a different one. Listeners run synchronously, in the order they
// were added, with the value current at their call; a listener may add or
// remove listeners or set the value again.
template <typename T> class Observable {
public:
    using Listener = std::function<void(const T &)>;
    using ListenerId = quint64;

    explicit Observable(T initial = T{})
        : m_value(std::move(initial)) {}
    Observable(const Observable &) = delete;
    Observable &operator=(const Observable &) = delete;

    const T &value() const { return m_value; }

    void set(T value) {
        if constexpr (std::equality_comparable<T>) {
            if (value == m_value)
                return;
        }
        m_value = std::move(value);
        notify();
    }

    ListenerId listen(Listener listener) { return add(nullptr, false, std::move(listener)); }

    // The listener is dropped once the context object is destroyed.
    ListenerId listen(QObject *context, Listener listener) { return add(context, true, std::move(listener)); }

    void unlisten(ListenerId id) {
        m_entries.removeIf([id](const Entry &entry) { return entry.id == id; });
    }

    qsizetype listenerCount() const {
        qsizetype count = 0;
        for (const Entry &entry : m_entries) {
            if (!entry.bound || entry.context)
                ++count;
        }
        return count;
    }

private:
    struct Entry {
        ListenerId id;
        bool bound;
        QPointer<QObject> context;
        Listener listener;
    };

    ListenerId add(QObject *context, bool bound, Listener listener) {
        const ListenerId id = ++m_lastId;
        m_entries.append(Entry{id, bound, context, std::move(listener)});
        return id;
    }

    bool contains(ListenerId id) const {
        for (const Entry &entry : m_entries) {
            if (entry.id == id)
                return true;
        }
        return false;
    }

    void notify() {
        m_entries.removeIf([](const Entry &entry) { return entry.bound && !entry.context; });
        const QList<Entry> snapshot = m_entries;
        for (const Entry &entry : snapshot) {
            if (!contains(entry.id) || (entry.bound && !entry.context))
                continue;
            const T current = m_value;
            entry.listener(current);
        }
    }

    T m_value;
    QList<Entry> m_entries;
    ListenerId m_lastId = 0;
};

} // namespace quorvel::app
