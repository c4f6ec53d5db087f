#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace quorvel::engine {

class MessageHub;

// One side of the engine's message hub. The App library holds the app side,
// the native plug-ins the native side; a message sent on one side reaches the
// handler that the other side registered on the same channel name. Delivery
// and replies are always asynchronous (queued on the event loop), so a caller
// never re-enters itself and neither side holds a pointer into the other.
class BinaryMessenger : public QObject {
    Q_OBJECT
public:
    // An empty reply means that no handler was registered on the channel.
    using Reply = std::function<void(const QByteArray &reply)>;
    using Handler = std::function<void(const QByteArray &message, Reply reply)>;

    // Replaces the handler of the channel; an empty handler removes it.
    void setMessageHandler(const QString &channel, Handler handler);
    bool hasMessageHandler(const QString &channel) const;

    // Sends a copy of the message to the other side. The reply, when given,
    // is called exactly once, later on the event loop: with the answer, or
    // with the error kChannelClosed (errors.h) when the hub goes away first
    // or the answer comes after it went, so no caller is left waiting.
    void send(const QString &channel, const QByteArray &message, Reply reply = {});

private:
    friend class MessageHub;
    explicit BinaryMessenger(MessageHub *hub);
    void deliver(const QString &channel, const QByteArray &message, Reply reply);

    MessageHub *m_hub;
    BinaryMessenger *m_peer = nullptr;
    QHash<QString, Handler> m_handlers;
};

class MessageHub : public QObject {
    Q_OBJECT
public:
    explicit MessageHub(QObject *parent = nullptr);
    BinaryMessenger *appSide() const { return m_app; }
    BinaryMessenger *nativeSide() const { return m_native; }

private:
    BinaryMessenger *m_app;
    BinaryMessenger *m_native;
};

} // namespace quorvel::engine
