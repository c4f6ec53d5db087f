#pragma once

#include "engine/method_channel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <deque>
#include <optional>

namespace quorvel::plugins {

// The native half of the secure store on QtKeychain (Secret Service on
// Linux, the Keychain on macOS), never with its plain-text fallback.
//
// Calls run strictly one at a time in arrival order: every write also
// updates the record of written keys (read-modify-write of one item), and
// two writes of one key must complete in the order they were issued.
// Values never reach a log line or an error text.
class KeychainStore : public QObject {
    Q_OBJECT
public:
    KeychainStore(QString service, QObject *parent);

    void enqueue(const engine::MethodCall &call, const engine::MethodResult &result);

private:
    struct Pending {
        engine::MethodCall call;
        engine::MethodResult result;
    };
    QCoro::Task<> drain();
    QCoro::Task<QCborValue> perform(engine::MethodCall call);

    QCoro::Task<std::optional<QString>> readItem(QString key);
    QCoro::Task<> writeItem(QString key, QString value);
    QCoro::Task<> deleteItem(QString key);

    QCoro::Task<QStringList> readIndex();
    QCoro::Task<> storeIndex(QStringList keys);

    QString m_service;
    std::deque<Pending> m_queue;
    bool m_draining = false;
};

} // namespace quorvel::plugins
