#include "app/core/platform/secure_storage.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"
#include "plugins/secure_storage/secure_storage_channel.h"

#include <QCborMap>

namespace quorvel::app {

namespace {

namespace ss = plugins::secure_storage;

// The one option set of every call: items of the default service, readable
// only while the device is unlocked, never synchronised, in the
// data-protection keychain.
QCborMap secureStorageOptions()
{
    return {{QLatin1String(ss::kOptAccessibility), QStringLiteral("unlocked")},
            {QLatin1String(ss::kOptSynchronizable), false},
            {QLatin1String(ss::kOptDataProtection), true}};
}

QCborMap argumentsFor(const std::optional<QString> &key)
{
    QCborMap arguments{{QLatin1String(ss::kArgOptions), secureStorageOptions()}};
    if (key)
        arguments.insert(QLatin1String(ss::kArgKey), *key);
    return arguments;
}

QString channel()
{
    return QString::fromLatin1(ss::kChannel);
}

std::optional<std::optional<QString>> readOptionalText(const QCborValue &reply)
{
    if (reply.isNull())
        return std::optional<QString>();
    if (reply.isString())
        return std::optional<QString>(reply.toString());
    return std::nullopt;
}

} // namespace

SecureStorage::SecureStorage()
    : SecureStorage(Platform::messenger())
{
}

SecureStorage::SecureStorage(engine::BinaryMessenger *messenger)
    : m_messenger(messenger)
{
}

QCoro::Task<> SecureStorage::write(QString key, QString value) const
{
    QCborMap arguments = argumentsFor(key);
    arguments.insert(QLatin1String(ss::kArgValue), value);
    return platform_call::callForEffect(m_messenger, channel(), QString::fromLatin1(ss::kWrite), arguments);
}

QCoro::Task<std::optional<QString>> SecureStorage::read(QString key) const
{
    return platform_call::callAndRead<std::optional<QString>>(
        m_messenger, channel(), QString::fromLatin1(ss::kRead), argumentsFor(key), readOptionalText);
}

QCoro::Task<> SecureStorage::remove(QString key) const
{
    return platform_call::callForEffect(m_messenger, channel(), QString::fromLatin1(ss::kDelete),
                                        argumentsFor(key));
}

QCoro::Task<> SecureStorage::deleteAll() const
{
    return platform_call::callForEffect(m_messenger, channel(), QString::fromLatin1(ss::kDeleteAll),
                                        argumentsFor(std::nullopt));
}

} // namespace quorvel::app
