#pragma once

#include <QCborValue>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// Application half of the preferences store. `open` reads every value once;
// reads are then answered from that copy, writes update it at once and are
// sent to the native half (two writes of one key complete in order).
class Preferences {
public:
    // On Platform::messenger(); may throw engine::PlatformException or
    // engine::MissingPluginException.
    static QCoro::Task<std::shared_ptr<Preferences>> open();
    static QCoro::Task<std::shared_ptr<Preferences>> open(engine::BinaryMessenger *messenger);

    std::optional<QString> getString(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;

    QCoro::Task<bool> setString(QString key, QString value);
    QCoro::Task<bool> setBool(QString key, bool value);
    QCoro::Task<bool> setInt(QString key, qint64 value);
    QCoro::Task<bool> setStringList(QString key, QStringList value);
    QCoro::Task<bool> remove(QString key);

private:
    explicit Preferences(engine::BinaryMessenger *messenger);
    QCoro::Task<bool> send(const char *method, const QString &key, const QCborValue &value);
    engine::BinaryMessenger *m_messenger;
    QHash<QString, QVariant> m_values;
};

} // namespace quorvel::app
