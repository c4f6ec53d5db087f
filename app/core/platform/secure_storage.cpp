#include "app/core/platform/secure_storage.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"
#include "engine/errors.h"
#include "plugins/secure_storage/secure_storage_channel.h"

#include <QCborMap>
#include <QTimer>

#include <coroutine>
#include <exception>

namespace quorvel::app {

namespace {

namespace ss = plugins::secure_storage;

// The one option set of every call: items of the default service, readable
// only while the device is unlocked, never synchronised, in the
// data-protection keychain.
QCborMap secureStorageOptions() {
    return {{QLatin1String(ss::kOptAccessibility), QStringLiteral("unlocked")},
            {QLatin1String(ss::kOptSynchronizable), false},
            {QLatin1String(ss::kOptDataProtection), true}};
}

QCborMap argumentsFor(const std::optional<QString> &key) {
    QCborMap arguments{{QLatin1String(ss::kArgOptions), secureStorageOptions()}};
    if (key)
        arguments.insert(QLatin1String(ss::kArgKey), *key);
    return arguments;
}

QString channel() {
    return QString::fromLatin1(ss::kChannel);
}

// One call raced against the timeout. The call cannot be withdrawn from the
// store: when the timeout wins, its late answer is dropped.
struct Race {
    QTimer timer;
    std::coroutine_handle<> waiter;
    bool finished = false;
    bool timedOut = false;
    QCborValue value;
    std::exception_ptr error;

    void resumeWaiter() {
        if (const std::coroutine_handle<> handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

// Awaits the call and hands its outcome to the race. It keeps the race alive
// until the call ends, so the timer never dies inside its own signal.
QCoro::Task<> relay(QCoro::Task<QCborValue> call, std::shared_ptr<Race> race) {
    try {
        QCborValue value = co_await std::move(call);
        race->value = std::move(value);
    } catch (...) {
        race->error = std::current_exception();
    }
    if (race->timedOut)
        co_return;
    race->finished = true;
    race->timer.stop();
    race->resumeWaiter();
}

// The outcome lives in the shared race, whatever the compiler does with the
// awaiter object itself.
struct RaceAwaiter {
    std::shared_ptr<Race> race;
    std::chrono::milliseconds timeout;

    bool await_ready() const noexcept { return race->finished; }
    void await_suspend(std::coroutine_handle<> handle) const {
        Race *const r = race.get();
        r->waiter = handle;
        r->timer.setSingleShot(true);
        QObject::connect(&r->timer, &QTimer::timeout, &r->timer, [r]() {
            if (r->finished)
                return;
            r->timedOut = true;
            r->resumeWaiter();
        });
        r->timer.start(timeout);
    }
    void await_resume() const noexcept {}
};

QCoro::Task<QCborValue> callWithin(engine::BinaryMessenger *messenger, QString method, QCborMap arguments,
                                   std::chrono::milliseconds timeout) {
    const auto race = std::make_shared<Race>();
    QCoro::Task<> relaying = relay(platform_call::call(messenger, channel(), method, arguments), race);
    RaceAwaiter awaiter{race, timeout};
    co_await awaiter;
    if (race->timedOut)
        throw engine::PlatformException(
            QString::fromLatin1(SecureStorage::kTimeoutCode),
            QStringLiteral("Der sichere Speicher antwortet nicht (%1).").arg(method));
    if (race->error)
        std::rethrow_exception(race->error);
    co_return race->value;
}

std::optional<std::optional<QString>> readOptionalText(const QCborValue &reply) {
    if (reply.isNull())
        return std::optional<QString>();
    if (reply.isString())
        return std::optional<QString>(reply.toString());
    return std::nullopt;
}

} // namespace

SecureStorage::SecureStorage()
    : SecureStorage(Platform::messenger()) {}

SecureStorage::SecureStorage(engine::BinaryMessenger *messenger, std::chrono::milliseconds timeout)
    : m_messenger(messenger)
    , m_timeout(timeout) {}

QCoro::Task<> SecureStorage::write(QString key, QString value) const {
    QCborMap arguments = argumentsFor(key);
    arguments.insert(QLatin1String(ss::kArgValue), value);
    QCoro::Task<QCborValue> call =
        callWithin(m_messenger, QString::fromLatin1(ss::kWrite), arguments, m_timeout);
    co_await std::move(call);
}

QCoro::Task<std::optional<QString>> SecureStorage::read(QString key) const {
    const QString method = QString::fromLatin1(ss::kRead);
    QCoro::Task<QCborValue> call = callWithin(m_messenger, method, argumentsFor(key), m_timeout);
    const QCborValue reply = co_await std::move(call);
    std::optional<std::optional<QString>> value = readOptionalText(reply);
    if (!value)
        platform_call::throwBadReply(channel(), method);
    co_return *value;
}

QCoro::Task<> SecureStorage::remove(QString key) const {
    QCoro::Task<QCborValue> call =
        callWithin(m_messenger, QString::fromLatin1(ss::kDelete), argumentsFor(key), m_timeout);
    co_await std::move(call);
}

QCoro::Task<> SecureStorage::deleteAll() const {
    QCoro::Task<QCborValue> call =
        callWithin(m_messenger, QString::fromLatin1(ss::kDeleteAll), argumentsFor(std::nullopt), m_timeout);
    co_await std::move(call);
}

} // namespace quorvel::app
