/*
 * Connects the application to the native push messaging half through the binary messenger.
 * Permission and settings queries go over a method channel, and readSettings maps each reply.
 * Foreground messages come through an event channel subscription, held in a QPointer, that feeds
 * deliver. listen creates the subscription, and cancel or the destructor deletes it; the QPointer
 * then reads null, which is what isListening and listen's guard rely on.
 */
#include "app/core/platform/push_messaging.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"
#include "plugins/push_messaging/push_messaging_channel.h"

#include "engine/event_channel.h"

#include <QCborMap>

namespace quorvel::app {

namespace {

namespace pm = plugins::push_messaging;

// Reads the status text of the reply map. A reply that is not a map, lacks the key, or holds any
// other text yields nullopt, which is handed back to callAndRead as an unreadable reply.
std::optional<PushAuthorization> readSettings(const QCborValue &reply) {
    const QString status = reply.toMap().value(QLatin1String(pm::kKeyAuthorizationStatus)).toString();
    if (status == QLatin1String(pm::kStatusAuthorized))
        return PushAuthorization::Authorized;
    if (status == QLatin1String(pm::kStatusDenied))
        return PushAuthorization::Denied;
    if (status == QLatin1String(pm::kStatusNotDetermined))
        return PushAuthorization::NotDetermined;
    if (status == QLatin1String(pm::kStatusProvisional))
        return PushAuthorization::Provisional;
    return std::nullopt;
}

} // namespace

PushMessaging::PushMessaging(QObject *parent)
    : PushMessaging(Platform::messenger(), parent) {}

PushMessaging::PushMessaging(engine::BinaryMessenger *messenger, QObject *parent)
    : QObject(parent)
    , m_messenger(messenger) {}

PushMessaging::~PushMessaging() {
    // Deletes the subscription so that its stream stops together with this object.
    cancel();
}

void PushMessaging::listen() {
    // The QPointer stays non-null until the subscription is deleted, so a second listen opens no
    // second stream.
    if (m_subscription)
        return;
    // The failure is reported through streamError rather than thrown. m_subscription stays null,
    // so a later listen tries again.
    if (!m_messenger) {
        Q_EMIT streamError(QStringLiteral("missing-plugin"), QStringLiteral("No messenger is installed."));
        return;
    }
    m_subscription =
        engine::EventChannel(m_messenger, QString::fromLatin1(pm::kForegroundChannel)).listen(this);
    connect(m_subscription, &engine::EventSubscription::event, this, &PushMessaging::deliver);
    // The error's third argument, its details, is dropped; only the code and message reach
    // streamError.
    connect(m_subscription, &engine::EventSubscription::error, this,
            [this](const QString &code, const QString &message, const QCborValue &) {
                Q_EMIT streamError(code, message);
            });
}

void PushMessaging::cancel() {
    // QPointer::data gives null when nothing is held, and deleting null does nothing, so a
    // repeated cancel is harmless. After the delete, the QPointer clears itself.
    delete m_subscription.data();
}

bool PushMessaging::isListening() const {
    return !m_subscription.isNull();
}

void PushMessaging::deliver(const QCborValue &event) {
    // A non-map event or a missing data field gives an empty map, so a message with empty data is
    // still emitted.
    const QCborMap data = event.toMap().value(QLatin1String(pm::kKeyData)).toMap();
    QMap<QString, QString> texts;
    // Only pairs where both key and value are text are kept. For example, data {"a":"x","n":3}
    // delivers only a→x.
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        if (it.key().isString() && it.value().isString())
            texts.insert(it.key().toString(), it.value().toString());
    Q_EMIT foregroundMessage(texts);
}

QCoro::Task<PushAuthorization> PushMessaging::requestPermission() const {
    // Asks for alert, badge and sound permission together in one request.
    const QCborMap arguments{{QLatin1String(pm::kArgAlert), true},
                             {QLatin1String(pm::kArgBadge), true},
                             {QLatin1String(pm::kArgSound), true}};
    return platform_call::callAndRead<PushAuthorization>(m_messenger, QString::fromLatin1(pm::kChannel),
                                                         QString::fromLatin1(pm::kRequestPermission),
                                                         arguments, readSettings);
}

QCoro::Task<PushAuthorization> PushMessaging::getNotificationSettings() const {
    // The settings query takes no arguments, so CBOR null is sent.
    return platform_call::callAndRead<PushAuthorization>(m_messenger, QString::fromLatin1(pm::kChannel),
                                                         QString::fromLatin1(pm::kGetNotificationSettings),
                                                         QCborValue(nullptr), readSettings);
}

} // namespace quorvel::app
