/*
 * Keeps the serial bookkeeping of a list page's loads. begin numbers each load and enters the
 * loading state, while finish and reportFailure act only for the newest serial. failureMessage
 * joins the prefix with the error text and logs it when asked.
 */
#include "app/admin/common/list_load.h"

#include "app/admin/common/admin_log.h"
#include "app/core/model/errors.h"

namespace quorvel::app::admin {

ListLoadSequence::ListLoadSequence(QString failurePrefix, QObject *parent)
    : QObject(parent)
    , m_failurePrefix(std::move(failurePrefix)) {}

quint64 ListLoadSequence::begin() {
    const quint64 serial = ++m_serial;
    // Only the step from idle to loading emits, so overlapping loads do not repeat the signal.
    if (!m_loading) {
        m_loading = true;
        Q_EMIT loadingChanged(true);
    }
    return serial;
}

void ListLoadSequence::finish(quint64 serial) {
    // If loads 1 and 2 are running and load 1 ends, serial 1 is not the newest and loading stays
    // on.
    if (!isNewest(serial) || !m_loading)
        return;
    m_loading = false;
    Q_EMIT loadingChanged(false);
}

void ListLoadSequence::reportFailure(quint64 serial, const QString &message) {
    if (isNewest(serial))
        Q_EMIT failed(message);
}

QString ListLoadSequence::failureMessage(const QString &prefix, const std::exception &error, bool log) {
    QString message = prefix + errorText(error);
    if (log)
        qCWarning(lcAdmin).noquote() << message;
    return message;
}

} // namespace quorvel::app::admin
