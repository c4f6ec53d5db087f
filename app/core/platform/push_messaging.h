#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::engine {
class BinaryMessenger;
class EventSubscription;
} // namespace quorvel::engine

namespace quorvel::app {

enum class PushAuthorization { NotDetermined, Denied, Authorized, Provisional };

// Application half of push messaging. While listening it emits each
// message that arrives with the application in the foreground. On this
// machine no message ever arrives, and requestPermission and
// getNotificationSettings fail with engine::PlatformException
// "not-initialized" (push messaging is not initialised).
// One listener per application: a second object that listens takes the
// stream over from the first.
class PushMessaging : public QObject {
    Q_OBJECT
public:
    // On Platform::messenger().
    explicit PushMessaging(QObject *parent = nullptr);
    explicit PushMessaging(engine::BinaryMessenger *messenger, QObject *parent = nullptr);
    ~PushMessaging() override;

    // Starts listening for foreground messages (again after cancel); a
    // call while listening changes nothing.
    void listen();
    void cancel();
    bool isListening() const;

    QCoro::Task<PushAuthorization> requestPermission() const;
    QCoro::Task<PushAuthorization> getNotificationSettings() const;

Q_SIGNALS:
    // The message's data: text keys and text values.
    void foregroundMessage(const QMap<QString, QString> &data);
    // The stream could not be listened to (no native half) or failed.
    void streamError(const QString &code, const QString &message);

private:
    void deliver(const QCborValue &event);

    engine::BinaryMessenger *m_messenger;
    QPointer<engine::EventSubscription> m_subscription;
};

} // namespace quorvel::app
