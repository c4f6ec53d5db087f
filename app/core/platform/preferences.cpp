/*
 * Keeps an in-memory copy of the stored preferences. open fetches every value in one getAll call
 * and only then builds the object, so a failed load throws and yields no Preferences. Getters read
 * only this copy. Setters update the copy first and then send the change to the native half,
 * returning its flag. The copy holds four kinds, with integers as qlonglong, so reads after a set
 * see the new value whatever the native half answers.
 */
#include "app/core/platform/preferences.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"
#include "plugins/preferences/preferences_channel.h"

#include <QCborArray>
#include <QCborMap>

namespace quorvel::app {

namespace {

namespace pf = plugins::preferences;

QString channel() {
    return QString::fromLatin1(pf::kChannel);
}

// The stored kinds, as the copy keeps them: text, flag, integer, list of texts.
std::optional<QVariant> toVariant(const QCborValue &value) {
    // Integers are stored as qlonglong so that getInt's LongLong type check matches them. Doubles,
    // maps and other kinds give none.
    if (value.isString())
        return QVariant(value.toString());
    if (value.isBool())
        return QVariant(value.toBool());
    if (value.isInteger())
        return QVariant(qlonglong(value.toInteger()));
    // One non-text item rejects the whole list, while an empty array gives an empty QStringList.
    if (value.isArray()) {
        QStringList list;
        for (const QCborValue &item : value.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return QVariant(list);
    }
    return std::nullopt;
}

// Entries of an unsupported kind, or with non-text keys, are skipped rather than rejected. Only a
// reply that is not a map makes the whole load a bad reply.
std::optional<QHash<QString, QVariant>> readAll(const QCborValue &reply) {
    if (!reply.isMap())
        return std::nullopt;
    QHash<QString, QVariant> values;
    const QCborMap map = reply.toMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const std::optional<QVariant> value = toVariant(it.value());
        if (it.key().isString() && value)
            values.insert(it.key().toString(), *value);
    }
    return values;
}

// The stored type must match exactly, with no conversion. A key stored as a bool and read with
// getInt gives none.
template <typename T>
std::optional<T> typed(const QHash<QString, QVariant> &values, const QString &key, int type) {
    const auto it = values.constFind(key);
    if (it == values.constEnd() || it->metaType().id() != type)
        return std::nullopt;
    return it->value<T>();
}

} // namespace

QCoro::Task<std::shared_ptr<Preferences>> Preferences::open() {
    return open(Platform::messenger());
}

// Preferences::open() passes Platform::messenger() here, so a null messenger makes the load fail
// with MissingPluginException.
QCoro::Task<std::shared_ptr<Preferences>> Preferences::open(engine::BinaryMessenger *messenger) {
    QCoro::Task<QHash<QString, QVariant>> loading = platform_call::callAndRead<QHash<QString, QVariant>>(
        messenger, channel(), QString::fromLatin1(pf::kGetAll), QCborValue(nullptr), readAll);
    QHash<QString, QVariant> values = co_await loading;
    std::shared_ptr<Preferences> preferences(new Preferences(messenger));
    preferences->m_values = std::move(values);
    co_return preferences;
}

Preferences::Preferences(engine::BinaryMessenger *messenger)
    : m_messenger(messenger) {}

std::optional<QString> Preferences::getString(const QString &key) const {
    return typed<QString>(m_values, key, QMetaType::QString);
}

std::optional<bool> Preferences::getBool(const QString &key) const {
    return typed<bool>(m_values, key, QMetaType::Bool);
}

std::optional<qint64> Preferences::getInt(const QString &key) const {
    return typed<qint64>(m_values, key, QMetaType::LongLong);
}

std::optional<QStringList> Preferences::getStringList(const QString &key) const {
    return typed<QStringList>(m_values, key, QMetaType::QStringList);
}

// An undefined value means no value key is sent, which is how remove passes only the key.
QCoro::Task<bool> Preferences::send(const char *method, const QString &key, const QCborValue &value) {
    QCborMap arguments{{QLatin1String(pf::kArgKey), key}};
    if (!value.isUndefined())
        arguments.insert(QLatin1String(pf::kArgValue), value);
    return platform_call::callAndRead<bool>(m_messenger, channel(), QString::fromLatin1(method), arguments,
                                            platform_call::readFlag);
}

QCoro::Task<bool> Preferences::setString(QString key, QString value) {
    // The copy is changed before the call, so it keeps the new value even when the call fails or
    // the native half answers false.
    m_values.insert(key, value);
    return send(pf::kSetString, key, value);
}

QCoro::Task<bool> Preferences::setBool(QString key, bool value) {
    m_values.insert(key, value);
    return send(pf::kSetBool, key, value);
}

QCoro::Task<bool> Preferences::setInt(QString key, qint64 value) {
    // Widened to qlonglong so the stored type is LongLong, the type getInt checks for.
    m_values.insert(key, qlonglong(value));
    return send(pf::kSetInt, key, value);
}

QCoro::Task<bool> Preferences::setStringList(QString key, QStringList value) {
    m_values.insert(key, value);
    // The list travels as a CBOR array of texts, the same shape toVariant reads back.
    return send(pf::kSetStringList, key, QCborArray::fromStringList(value));
}

QCoro::Task<bool> Preferences::remove(QString key) {
    // As with the setters, the key leaves the copy before the native half answers.
    m_values.remove(key);
    return send(pf::kRemove, key, QCborValue(QCborValue::Undefined));
}

} // namespace quorvel::app
