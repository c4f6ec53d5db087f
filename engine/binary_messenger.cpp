#include "engine/binary_messenger.h"

#include "engine/codec.h"
#include "engine/errors.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace quorvel::engine {

namespace {

QByteArray channelClosedAnswer() {
    return encodeErrorReply(QLatin1String(kChannelClosed),
                            QStringLiteral("The channel closed before the answer arrived."));
}

// Calls the reply on the event loop. When no loop will run it (there is no
// application, or the application drops the call while it quits), it runs as
// it is dropped instead: either way the caller is resumed.
void answerLater(BinaryMessenger::Reply reply, QByteArray answer) {
    struct Deferred {
        Deferred(BinaryMessenger::Reply r, QByteArray a)
            : reply(std::move(r))
            , answer(std::move(a)) {}
        ~Deferred() { run(); }
        void run() {
            if (auto r = std::exchange(reply, nullptr))
                r(answer);
        }
        BinaryMessenger::Reply reply;
        QByteArray answer;
    };
    auto deferred = std::make_shared<Deferred>(std::move(reply), std::move(answer));
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [deferred]() { deferred->run(); }, Qt::QueuedConnection);
}

// The reply of one message, answered at most once. Whoever lets go of it
// last without answering it (the sender's queue that the hub took down, the
// handler that answered after the sender went) answers "channel closed".
struct PendingReply {
    explicit PendingReply(BinaryMessenger::Reply r)
        : reply(std::move(r)) {}
    ~PendingReply() {
        if (reply)
            answerLater(std::exchange(reply, nullptr), channelClosedAnswer());
    }
    PendingReply(const PendingReply &) = delete;
    PendingReply &operator=(const PendingReply &) = delete;

    void answer(const QByteArray &message) {
        if (auto r = std::exchange(reply, nullptr))
            r(message);
    }

    BinaryMessenger::Reply reply;
};

} // namespace

BinaryMessenger::BinaryMessenger(MessageHub *hub)
    : QObject(hub)
    , m_hub(hub) {}

void BinaryMessenger::setMessageHandler(const QString &channel, Handler handler) {
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool BinaryMessenger::hasMessageHandler(const QString &channel) const {
    return m_handlers.contains(channel);
}

void BinaryMessenger::send(const QString &channel, const QByteArray &message, Reply reply) {
    std::shared_ptr<PendingReply> pending;
    if (reply)
        pending = std::make_shared<PendingReply>(std::move(reply));
    QPointer<BinaryMessenger> peer = m_peer;
    QPointer<BinaryMessenger> self = this;
    QTimer::singleShot(0, this, [peer, self, channel, message, pending]() {
        if (!peer) {
            if (pending)
                pending->answer({});
            return;
        }
        // The reply comes back queued as well, and only while the sender
        // lives; once it is gone, the pending reply closes by itself.
        Reply queued;
        if (pending) {
            queued = [self, pending](const QByteArray &answer) {
                if (!self)
                    return;
                QTimer::singleShot(0, self, [pending, answer]() { pending->answer(answer); });
            };
        }
        peer->deliver(channel, message, std::move(queued));
    });
}

void BinaryMessenger::deliver(const QString &channel, const QByteArray &message, Reply reply) {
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
    , m_native(new BinaryMessenger(this)) {
    m_app->m_peer = m_native;
    m_native->m_peer = m_app;
}

} // namespace quorvel::engine
