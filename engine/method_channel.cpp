/*
 * Carries method calls through the messenger: the caller sends an encoded call, and the reply
 * callback turns the answer into a MethodReply. An empty answer means missing, and an undecodable
 * one means malformed. The handling side wraps each incoming reply callback in a MethodResult
 * whose shared State answers at most once. If every copy of a result is dropped unanswered, State
 * replies with "no-reply". The coroutine form suspends on ReplyAwaiter, which the reply callback
 * resumes; error outcomes are then thrown as exceptions.
 */
#include "engine/method_channel.h"

#include "engine/errors.h"

#include <coroutine>
#include <optional>

namespace quorvel::engine {

struct MethodResult::State {
    BinaryMessenger::Reply reply;
    // Runs when the last copy of the MethodResult goes; a reply still set means nobody answered.
    ~State() {
        if (reply)
            reply(
                encodeErrorReply(QStringLiteral("no-reply"), QStringLiteral("The handler did not answer.")));
    }
    void answer(const QByteArray &message) {
        // The exchange empties `reply` before calling it, so a second answer does nothing and the
        // destructor stays quiet.
        if (auto r = std::exchange(reply, nullptr))
            r(message);
    }
};

MethodResult::MethodResult(BinaryMessenger::Reply reply)
    : m_state(std::make_shared<State>()) {
    m_state->reply = std::move(reply);
}

void MethodResult::success(const QCborValue &result) const {
    m_state->answer(encodeSuccessReply(result));
}

void MethodResult::error(const QString &code, const QString &message, const QCborValue &details) const {
    m_state->answer(encodeErrorReply(code, message, details));
}

void MethodResult::notImplemented() const {
    // An empty answer is what the calling side reads as "missing".
    m_state->answer({});
}

MethodChannel::MethodChannel(BinaryMessenger *messenger, QString name)
    : m_messenger(messenger)
    , m_name(std::move(name)) {}

void MethodChannel::invokeMethod(const QString &method, const QCborValue &arguments,
                                 std::function<void(const MethodReply &, bool)> done) const {
    m_messenger->send(m_name, encodeMethodCall({method, arguments}),
                      [done = std::move(done)](const QByteArray &answer) {
                          // An empty answer means no handler or no such method and comes with a
                          // default-built reply.
                          if (answer.isEmpty()) {
                              done({}, true);
                              return;
                          }
                          if (auto reply = decodeReply(answer)) {
                              done(*reply, false);
                              return;
                          }
                          // An undecodable answer counts as an error reply, not as missing.
                          done(MethodReply{false,
                                           {},
                                           QStringLiteral("malformed-reply"),
                                           QStringLiteral("The reply could not be decoded."),
                                           {}},
                               false);
                      });
}

namespace {

// The awaiter keeps its outcome in shared state: copies of it, and the reply
// callback, all see the same result whatever the compiler does with the
// awaiter object itself.
struct ReplyAwaiter {
    struct State {
        MethodReply reply;
        bool missing = false;
    };
    const MethodChannel *channel;
    QString method;
    QCborValue arguments;
    std::shared_ptr<State> state = std::make_shared<State>();

    // Always suspends, because the call is sent only in await_suspend.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        channel->invokeMethod(method, arguments, [state = state, handle](const MethodReply &r, bool m) {
            state->reply = r;
            state->missing = m;
            // The rest of the coroutine runs inside this reply callback.
            handle.resume();
        });
    }
    void await_resume() const noexcept {}
};

} // namespace

QCoro::Task<QCborValue> MethodChannel::invokeMethod(QString method, QCborValue arguments) const {
    // Copies: the channel object may be a temporary of the caller.
    const QString channelName = m_name;
    ReplyAwaiter awaiter{this, method, std::move(arguments)};
    // Kept apart from the awaiter so the outcome stays readable after resuming.
    const std::shared_ptr<ReplyAwaiter::State> state = awaiter.state;
    co_await awaiter;
    // Missing is checked first and is thrown with the channel and method names copied above.
    if (state->missing)
        throw MissingPluginException(channelName, method);
    if (!state->reply.ok)
        throw PlatformException(state->reply.errorCode, state->reply.errorMessage, state->reply.errorDetails);
    co_return state->reply.result;
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    if (!handler) {
        // An empty handler removes the channel's message handler.
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    m_messenger->setMessageHandler(m_name, [handler = std::move(handler)](const QByteArray &message,
                                                                          BinaryMessenger::Reply reply) {
        // Built before decoding, so a malformed call still gets an answer and a handler that drops
        // the result triggers "no-reply".
        MethodResult result(std::move(reply));
        const auto call = decodeMethodCall(message);
        if (!call) {
            result.error(QStringLiteral("malformed-call"), QStringLiteral("The call could not be decoded."));
            return;
        }
        handler(*call, result);
    });
}

} // namespace quorvel::engine
