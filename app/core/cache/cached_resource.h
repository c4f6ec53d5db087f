#pragma once

#include "app/core/cache/offline_cache.h"

#include <QLoggingCategory>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel::app {

// Where a shown value came from.
enum class CacheOrigin { Copy, Backend };

// How one step of a CachedResource ended, as its caller sees it.
enum class CacheOutcome {
    Shown,      // the value went to the screen (and, from the backend, into the copy)
    Nothing,    // no copy is stored, or the backend had nothing to show
    Unreadable, // the copy could not be read; it counts as none (logged)
    Failed,     // the backend, or writing the copy, failed (logged)
    Superseded, // a newer load started, or the backend's answer is already shown: nothing applied
    Closed,     // the owner closed (or is gone): nothing applied, nothing stored
};

// One diagnostic line: the prefix, then the error's text. An empty prefix
// writes nothing.
struct CacheLogLine {
    QString prefix;
    QtMsgType type = QtDebugMsg;
};

struct CacheLog {
    const QLoggingCategory &(*category)() = nullptr;
    CacheLogLine unreadableCopy;
    CacheLogLine failedFetch;
};

// Debug lines in `category`; an empty prefix writes no line for that case.
CacheLog cacheLog(const QLoggingCategory &(*category)(), const QString &unreadablePrefix,
                  const QString &failedPrefix);

// Where the value lives: the copy in the secure store and the backend.
template <typename T> struct CachedSource {
    // The copy, decoded (none when nothing is stored). Throws when it
    // cannot be read or decoded.
    std::function<QCoro::Task<std::optional<T>>()> readCopy;
    // The backend's value; none when it had nothing to show (nothing then
    // changes and nothing is stored). Throws when it fails.
    std::function<QCoro::Task<std::optional<T>>()> fetch;
    // Replaces the copy with a value the backend gave.
    std::function<QCoro::Task<>(T)> writeCopy;
};

namespace cached_detail {

void writeLine(const CacheLog &log, const CacheLogLine &line, const QString &error);
QString textOf(std::exception_ptr error);

template <typename T> QCoro::Task<std::optional<T>> fetchSome(std::function<QCoro::Task<T>()> fetch) {
    QCoro::Task<T> fetching = fetch();
    T value = co_await std::move(fetching);
    co_return std::optional<T>(std::move(value));
}

template <typename Stored, typename T>
QCoro::Task<std::optional<T>> readStored(QCoro::Task<std::optional<Stored>> (OfflineCache::*load)() const,
                                         std::function<T(const Stored &)> decode) {
    QCoro::Task<std::optional<Stored>> reading = (OfflineCache().*load)();
    const std::optional<Stored> stored = co_await std::move(reading);
    if (!stored)
        co_return std::nullopt;
    co_return std::optional<T>(decode(*stored));
}

template <typename Stored, typename T>
QCoro::Task<> writeStored(QCoro::Task<> (OfflineCache::*save)(Stored) const,
                          std::function<Stored(const T &)> encode, T value) {
    QCoro::Task<> saving = (OfflineCache().*save)(encode(value));
    co_await std::move(saving);
}

} // namespace cached_detail

// A backend call that always has a value to show.
template <typename T>
std::function<QCoro::Task<std::optional<T>>()> alwaysShown(std::function<QCoro::Task<T>()> fetch) {
    return [fetch = std::move(fetch)]() {
        return cached_detail::fetchSome<T>(fetch);
    };
}

// The copy under one OfflineCache key, read with `decode`.
template <typename T, typename Stored>
std::function<QCoro::Task<std::optional<T>>()>
copyReader(QCoro::Task<std::optional<Stored>> (OfflineCache::*load)() const,
           std::function<T(const Stored &)> decode) {
    return [load, decode = std::move(decode)]() {
        return cached_detail::readStored<Stored, T>(load, decode);
    };
}

// Writes the copy under one OfflineCache key in the form `encode` gives.
template <typename T, typename Stored>
std::function<QCoro::Task<>(T)> copyWriter(QCoro::Task<> (OfflineCache::*save)(Stored) const,
                                           std::function<Stored(const T &)> encode) {
    return [save, encode = std::move(encode)](T value) {
        return cached_detail::writeStored<Stored, T>(save, encode, std::move(value));
    };
}

// "Show the copy, ask the backend, store the copy, keep the copy when the
// backend fails", for one value of a screen's state. Widgets-free.
//
// restore() reads the copy and shows it; an unreadable copy counts as none
// and is logged. refresh() asks the backend, shows its value and then writes
// it as the new copy; a failure of either is logged and leaves what is shown.
// The owner reacts to the outcome (a spinner, a message).
//
// Loads are numbered: a backend answer is shown only when no newer refresh
// has started since, and a copy only when no backend answer was shown while
// it was being read (it would be older than what is shown).
// After close(), or once the resource is destroyed, nothing is shown or
// stored any more; a step that was running ends with Closed (log lines are
// still written). The running steps keep their own share of the state, so an
// owner may be destroyed while they wait.
template <typename T> class CachedResource {
public:
    // Called with each value to show, only while the resource is open.
    using Show = std::function<void(const T &value, CacheOrigin origin)>;

    struct Rules {
        // Write the backend's value before showing it, so that a failed write
        // shows nothing of it.
        bool storeBeforeShow = false;
    };

    CachedResource(CachedSource<T> source, Show show, CacheLog log, Rules rules)
        : m_shared(std::make_shared<Shared>(std::move(source), std::move(show), std::move(log), rules)) {}
    CachedResource(CachedSource<T> source, Show show, CacheLog log)
        : CachedResource(std::move(source), std::move(show), std::move(log), Rules{}) {}
    ~CachedResource() { close(); }
    CachedResource(const CachedResource &) = delete;
    CachedResource &operator=(const CachedResource &) = delete;

    QCoro::Task<CacheOutcome> restore() { return restoreIn(m_shared); }
    QCoro::Task<CacheOutcome> refresh() { return refreshIn(m_shared); }
    // The copy, then the backend; with `onlyWithoutCopy`, a readable copy is
    // used as it is and the backend is asked only when none is stored (and an
    // unreadable copy ends the load).
    QCoro::Task<CacheOutcome> load(bool onlyWithoutCopy = false) { return loadIn(m_shared, onlyWithoutCopy); }

    void close() { m_shared->closed = true; }
    bool isClosed() const { return m_shared->closed; }
    // Whether a backend answer has been shown.
    bool hasBackendValue() const { return m_shared->backendShows > 0; }

private:
    struct Shared {
        Shared(CachedSource<T> s, Show sh, CacheLog l, Rules r)
            : source(std::move(s))
            , show(std::move(sh))
            , log(std::move(l))
            , rules(r) {}
        CachedSource<T> source;
        Show show;
        CacheLog log;
        Rules rules;
        quint64 newestRefresh = 0;
        quint64 backendShows = 0;
        bool closed = false;
    };

    static QCoro::Task<CacheOutcome> restoreIn(std::shared_ptr<Shared> s) {
        const quint64 shownBefore = s->backendShows;
        std::optional<T> copy;
        std::exception_ptr failure;
        try {
            QCoro::Task<std::optional<T>> reading = s->source.readCopy();
            copy = co_await std::move(reading);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            cached_detail::writeLine(s->log, s->log.unreadableCopy, cached_detail::textOf(failure));
            co_return s->closed ? CacheOutcome::Closed : CacheOutcome::Unreadable;
        }
        if (s->closed)
            co_return CacheOutcome::Closed;
        if (!copy)
            co_return CacheOutcome::Nothing;
        // The backend answered while the copy was read: the copy is older.
        if (s->backendShows != shownBefore)
            co_return CacheOutcome::Superseded;
        s->show(*copy, CacheOrigin::Copy);
        co_return CacheOutcome::Shown;
    }

    static QCoro::Task<CacheOutcome> refreshIn(std::shared_ptr<Shared> s) {
        const quint64 number = ++s->newestRefresh;
        const auto stale = [&s, number]() {
            if (s->closed)
                return std::optional(CacheOutcome::Closed);
            if (number != s->newestRefresh)
                return std::optional(CacheOutcome::Superseded);
            return std::optional<CacheOutcome>();
        };
        std::exception_ptr failure;
        try {
            QCoro::Task<std::optional<T>> fetching = s->source.fetch();
            std::optional<T> value = co_await std::move(fetching);
            if (const std::optional<CacheOutcome> gone = stale())
                co_return *gone;
            if (!value)
                co_return CacheOutcome::Nothing;
            if (!s->rules.storeBeforeShow) {
                ++s->backendShows;
                s->show(*value, CacheOrigin::Backend);
            }
            QCoro::Task<> writing = s->source.writeCopy(*value);
            co_await std::move(writing);
            // The owner may be gone while the copy was written: it must not go on.
            if (s->closed)
                co_return CacheOutcome::Closed;
            if (s->rules.storeBeforeShow) {
                if (const std::optional<CacheOutcome> gone = stale())
                    co_return *gone;
                ++s->backendShows;
                s->show(*value, CacheOrigin::Backend);
            }
            co_return CacheOutcome::Shown;
        } catch (...) {
            failure = std::current_exception();
        }
        cached_detail::writeLine(s->log, s->log.failedFetch, cached_detail::textOf(failure));
        if (const std::optional<CacheOutcome> gone = stale())
            co_return *gone;
        co_return CacheOutcome::Failed;
    }

    static QCoro::Task<CacheOutcome> loadIn(std::shared_ptr<Shared> s, bool onlyWithoutCopy) {
        QCoro::Task<CacheOutcome> restoring = restoreIn(s);
        const CacheOutcome restored = co_await std::move(restoring);
        if (restored == CacheOutcome::Closed)
            co_return restored;
        if (onlyWithoutCopy && restored != CacheOutcome::Nothing)
            co_return restored;
        QCoro::Task<CacheOutcome> refreshing = refreshIn(s);
        const CacheOutcome refreshed = co_await std::move(refreshing);
        co_return refreshed;
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace quorvel::app
