/*
 * Serves and consumes streams of events over the messenger, with the control calls and the events
 * sharing one channel name. On the native side, setStreamHandler installs a method-call handler
 * that answers "listen" and "cancel". Each accepted "listen" builds a fresh EventSink, and a
 * shared slot remembers it so that a later call can switch it off. Sinks send encoded success or
 * error replies as plain messages, and an empty message ends the stream. On the App side,
 * EventSubscription installs a message handler for those messages and then sends "listen"; cancel
 * removes that handler and sends "cancel".
 */
#include "engine/event_channel.h"

#include "engine/codec.h"
#include "engine/method_channel.h"

namespace quorvel::engine {

// Shared by every copy of one sink, so clearing `active` silences all copies at once.
struct EventSink::State {
    QPointer<BinaryMessenger> messenger;
    QString name;
    bool active = true;
};

void EventSink::success(const QCborValue &event) const {
    if (isActive())
        m_state->messenger->send(m_state->name, encodeSuccessReply(event));
}

void EventSink::error(const QString &code, const QString &message, const QCborValue &details) const {
    if (isActive())
        m_state->messenger->send(m_state->name, encodeErrorReply(code, message, details));
}

void EventSink::endOfStream() const {
    if (!isActive())
        return;
    m_state->messenger->send(m_state->name, QByteArray());
    // From here the sink is inactive, so a second endOfStream or any later event sends nothing.
    m_state->active = false;
}

// A default-constructed sink has no state and is never active; the QPointer turns null once the
// messenger is destroyed.
bool EventSink::isActive() const {
    return m_state && m_state->active && m_state->messenger;
}

EventChannel::EventChannel(BinaryMessenger *messenger, QString name)
    : m_messenger(messenger)
    , m_name(std::move(name)) {}

void EventChannel::setStreamHandler(StreamHandler handler) const {
    MethodChannel control(m_messenger, m_name);
    // An empty onListen removes the handler from the channel name instead of installing one.
    if (!handler.onListen) {
        control.setMethodCallHandler({});
        return;
    }
    // Lives inside the lambda between calls and holds the sink of the live listener; its m_state
    // is null while nobody listens.
    auto current = std::make_shared<EventSink>();
    // The lambda keeps its own copies because it can outlive this EventChannel object.
    QPointer<BinaryMessenger> messenger = m_messenger;
    const QString name = m_name;
    control.setMethodCallHandler([handler = std::move(handler), current, messenger,
                                  name](const MethodCall &call, const MethodResult &result) {
        if (call.method == QLatin1String("listen")) {
            if (current->m_state) {
                // A new listener replaces the earlier one.
                current->m_state->active = false;
                if (handler.onCancel)
                    handler.onCancel(QCborValue(nullptr));
            }
            EventSink sink;
            sink.m_state = std::make_shared<EventSink::State>();
            sink.m_state->messenger = messenger;
            sink.m_state->name = name;
            *current = sink;
            // On a refusal every copy of the sink goes quiet and the slot empties, so a later
            // "cancel" gets the "No active stream" error.
            if (const auto refused = handler.onListen(call.arguments, sink)) {
                sink.m_state->active = false;
                current->m_state.reset();
                result.error(refused->code, refused->message);
                return;
            }
            result.success();
        } else if (call.method == QLatin1String("cancel")) {
            // Cancelling when nothing is listening gets an error reply, not success.
            if (!current->m_state) {
                result.error(QStringLiteral("error"), QStringLiteral("No active stream to cancel"));
                return;
            }
            // The sink goes inactive before onCancel, so events the handler sends while cancelling
            // are dropped.
            current->m_state->active = false;
            current->m_state.reset();
            if (handler.onCancel)
                handler.onCancel(call.arguments);
            result.success();
        } else {
            // MethodResult encodes this as an empty reply, which the caller reads as missing.
            result.notImplemented();
        }
    });
}

// The subscription is already listening when returned; it is a QObject child of `parent`, and
// deleting it cancels.
EventSubscription *EventChannel::listen(QObject *parent, const QCborValue &arguments) const {
    auto *subscription = new EventSubscription(m_messenger, m_name, arguments, parent);
    subscription->start();
    return subscription;
}

EventSubscription::EventSubscription(BinaryMessenger *messenger, QString name, QCborValue arguments,
                                     QObject *parent)
    : QObject(parent)
    , m_messenger(messenger)
    , m_name(std::move(name))
    , m_arguments(std::move(arguments)) {}

void EventSubscription::start() {
    QPointer<EventSubscription> self = this;
    m_active = true;
    // The event handler is installed before "listen" is sent, so events the native side sends as
    // soon as it accepts have a receiver.
    m_messenger->setMessageHandler(
        m_name, [self](const QByteArray &message, const BinaryMessenger::Reply &reply) {
            // Every message is acknowledged with an empty reply, including those that are then
            // ignored.
            reply({});
            // The QPointer covers a subscription deleted while its handler is still installed;
            // m_active is false after done or cancel.
            if (!self || !self->m_active)
                return;
            // An empty message is endOfStream: done is emitted once, and later messages are
            // ignored.
            if (message.isEmpty()) {
                self->m_active = false;
                Q_EMIT self->done();
                return;
            }
            const auto decoded = decodeReply(message);
            // Messages that cannot be decoded are dropped without a signal.
            if (!decoded)
                return;
            if (decoded->ok)
                Q_EMIT self->event(decoded->result);
            else
                Q_EMIT self->error(decoded->errorCode, decoded->errorMessage, decoded->errorDetails);
        });
    // A successful reply to "listen" emits nothing; only a missing handler or an error reply
    // reaches the error signal.
    MethodChannel(m_messenger, m_name)
        .invokeMethod(QStringLiteral("listen"), m_arguments, [self](const MethodReply &reply, bool missing) {
            if (!self)
                return;
            if (missing) {
                Q_EMIT self->error(
                    QStringLiteral("missing-plugin"),
                    QStringLiteral("No implementation found for listen on channel ") + self->m_name, {});
            } else if (!reply.ok) {
                Q_EMIT self->error(reply.errorCode, reply.errorMessage, reply.errorDetails);
            }
        });
}

void EventSubscription::cancel() {
    // Returns at once after a cancel, after done, or when the messenger is gone, so repeated calls
    // send nothing.
    if (!m_active || !m_messenger)
        return;
    m_active = false;
    // The handler is removed first, so no event reaches this object once cancel has started.
    m_messenger->setMessageHandler(m_name, {});
    MethodChannel(m_messenger, m_name)
        .invokeMethod(QStringLiteral("cancel"), m_arguments, [](const MethodReply &, bool) {});
}

EventSubscription::~EventSubscription() {
    // Destruction, including deletion by the parent, stops the native stream.
    cancel();
}

} // namespace quorvel::engine
