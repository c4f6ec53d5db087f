#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <utility>

namespace quorvel::app::admin {

// The load sequence of a list page. Loads are numbered: only the newest
// started load applies its rows and ends the loading state, so a slow older
// answer never overwrites a newer one. Every failure is logged (unless the
// page says not to); the newest one also yields the page's message (prefix +
// error text) for the snack bar, and the previous rows stay. Owned by the page: once it is gone, a
// late result changes nothing.
class ListLoadSequence : public QObject {
    Q_OBJECT
public:
    template <typename T> using Fetch = std::function<QCoro::Task<QList<T>>()>;
    template <typename T> using Apply = std::function<void(QList<T>)>;

    // `failurePrefix` is the page's text before the error, e.g.
    // "Fehler beim Laden der Accounts: ". A page is loading from its start.
    explicit ListLoadSequence(QString failurePrefix, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const QString &failurePrefix() const { return m_failurePrefix; }

    // Starts a load; the returned task ends with it and never throws.
    template <typename T> QCoro::Task<> load(Fetch<T> fetch, Apply<T> apply);
    // The same for a page whose load yields more than one list (records and
    // the accounts that name their owners).
    template <typename V>
    QCoro::Task<> loadValue(std::function<QCoro::Task<V>()> fetch, std::function<void(V)> apply);

    // Pages whose failures only show their message write no log line.
    void setLogsFailures(bool logs) { m_logsFailures = logs; }

Q_SIGNALS:
    void loadingChanged(bool loading);
    // The newest load failed; the text is meant for the snack bar.
    void failed(const QString &message);

private:
    quint64 begin();
    bool isNewest(quint64 serial) const { return serial == m_serial; }
    void finish(quint64 serial);
    void reportFailure(quint64 serial, const QString &message);
    static QString failureMessage(const QString &prefix, const std::exception &error, bool log);

    QString m_failurePrefix;
    bool m_logsFailures = true;
    quint64 m_serial = 0;
    bool m_loading = true;
};

template <typename T> QCoro::Task<> ListLoadSequence::load(Fetch<T> fetch, Apply<T> apply) {
    return loadValue<QList<T>>(std::move(fetch), std::move(apply));
}

template <typename V>
QCoro::Task<> ListLoadSequence::loadValue(std::function<QCoro::Task<V>()> fetch,
                                          std::function<void(V)> apply) {
    const QPointer<ListLoadSequence> self = this;
    const quint64 serial = begin();
    const QString prefix = m_failurePrefix; // logged even after the page is gone
    const bool log = m_logsFailures;
    try {
        QCoro::Task<V> loading = fetch();
        V rows = co_await std::move(loading);
        if (self && self->isNewest(serial))
            apply(std::move(rows));
    } catch (const std::exception &error) {
        const QString message = failureMessage(prefix, error, log);
        if (self)
            self->reportFailure(serial, message);
    }
    if (self)
        self->finish(serial);
}

} // namespace quorvel::app::admin
