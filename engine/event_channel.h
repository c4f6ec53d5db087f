#pragma once

#include "engine/binary_messenger.h"

#include <QCborValue>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {

// Sends the events of one subscription from the native side to the App side.
class EventSink {
public:
    EventSink() = default;
    void success(const QCborValue &event) const;
    void error(const QString &code, const QString &message, const QCborValue &details = {}) const;
    void endOfStream() const;
    bool isActive() const;

private:
    friend class EventChannel;
    struct State;
    std::shared_ptr<State> m_state;
};

struct StreamError {
    QString code;
    QString message;
};

// What a native half provides to serve an event channel.
struct StreamHandler {
    // Returns an error to refuse the subscription.
    std::function<std::optional<StreamError>(const QCborValue &arguments, const EventSink &sink)> onListen;
    std::function<void(const QCborValue &arguments)> onCancel;
};

// One App-side subscription: starts listening when created, cancels when
// destroyed. Events arrive as signals on the event loop.
class EventSubscription : public QObject {
    Q_OBJECT
public:
    ~EventSubscription() override;
    void cancel();

Q_SIGNALS:
    void event(const QCborValue &event);
    void error(const QString &code, const QString &message, const QCborValue &details);
    void done();

private:
    friend class EventChannel;
    EventSubscription(BinaryMessenger *messenger, QString name, QCborValue arguments, QObject *parent);
    void start();

    QPointer<BinaryMessenger> m_messenger;
    QString m_name;
    QCborValue m_arguments;
    bool m_active = false;
};

// A named stream of events, with "listen" and "cancel" as its control calls.
class EventChannel {
public:
    EventChannel(BinaryMessenger *messenger, QString name);

    // Native side.
    void setStreamHandler(StreamHandler handler) const;

    // App side. At most one subscription per channel is live at a time; a new
    // one replaces the earlier one.
    EventSubscription *listen(QObject *parent, const QCborValue &arguments = QCborValue(nullptr)) const;

private:
    BinaryMessenger *m_messenger;
    QString m_name;
};

} // namespace quorvel::engine
