#pragma once

#include "engine/binary_messenger.h"
#include "engine/codec.h"

#include <QCborValue>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace quorvel::engine {

// The answer to one method call; copyable, answers at most once. A result
// that is dropped without an answer replies with the error "no-reply", so a
// caller never waits forever.
class MethodResult {
public:
    explicit MethodResult(BinaryMessenger::Reply reply);
    void success(const QCborValue &result = QCborValue(nullptr)) const;
    void error(const QString &code, const QString &message, const QCborValue &details = {}) const;
    void notImplemented() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

using MethodCallHandler = std::function<void(const MethodCall &call, const MethodResult &result)>;

// A named channel of method calls. The App side calls `invokeMethod`; the
// native side installs a handler. Either side may use either role.
class MethodChannel {
public:
    MethodChannel(BinaryMessenger *messenger, QString name);

    const QString &name() const { return m_name; }

    // Resolves with the result; throws PlatformException for an error reply
    // and MissingPluginException when no handler (or no such method) exists.
    QCoro::Task<QCborValue> invokeMethod(QString method, QCborValue arguments = QCborValue(nullptr)) const;

    // Callback form of the same call, for code that does not run as a coroutine.
    void invokeMethod(const QString &method, const QCborValue &arguments,
                      std::function<void(const MethodReply &reply, bool missing)> done) const;

    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    BinaryMessenger *m_messenger;
    QString m_name;
};

} // namespace quorvel::engine
