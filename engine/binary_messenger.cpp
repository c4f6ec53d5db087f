#include "engine/binary_messenger.h"

#include <QTimer>

#include <memory>

namespace quorvel::engine {

BinaryMessenger::BinaryMessenger(MessageHub *hub)
    : QObject(hub)
    , m_hub(hub)
{
}

void BinaryMessenger::setMessageHandler(const QString &channel, Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool BinaryMessenger::hasMessageHandler(const QString &channel) const
{
    return m_handlers.contains(channel);
}

void BinaryMessenger::send(const QString &channel, const QByteArray &message, Reply reply)
{
    QPointer<BinaryMessenger> peer = m_peer;
    QPointer<BinaryMessenger> self = this;
    QTimer::singleShot(0, this, [peer, self, channel, message, reply = std::move(reply)]() mutable {
        if (!peer) {
            if (reply)
                reply({});
            return;
        }
        // The reply comes back queued as well, and only while the sender lives.
        Reply queued;
        if (reply) {
            auto once = std::make_shared<Reply>(std::move(reply));
            queued = [self, once](const QByteArray &answer) {
                if (!self || !*once)
                    return;
                QTimer::singleShot(0, self, [once, answer]() {
                    if (auto r = std::exchange(*once, nullptr))
                        r(answer);
                });
            };
        }
        peer->deliver(channel, message, std::move(queued));
    });
}

void BinaryMessenger::deliver(const QString &channel, const QByteArray &message, Reply reply)
{
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd()) {
        if (reply)
            reply({});
        return;
    }
    // Copy the handler: it may replace itself while it runs.
    const Handler handler = it.value();
    handler(message, reply ? std::move(reply) : Reply([](const QByteArray &) {}));
}

MessageHub::MessageHub(QObject *parent)
    : QObject(parent)
    , m_app(new BinaryMessenger(this))
    , m_native(new BinaryMessenger(this))
{
    m_app->m_peer = m_native;
    m_native->m_peer = m_app;
}

} // namespace quorvel::engine
