/*
 * Serves the preferences channel on top of QSettings. "getAll" reads every key of the preferences
 * group and decodes each stored text with the settings codec. The four setters and "remove" check
 * their arguments, write through the codec and sync, so that a failed write comes back as
 * "store-error". Every call opens its own Group and drops it on return, so no QSettings object is
 * kept between calls. Methods the channel does not know answer not implemented.
 */
#include "plugins/preferences/preferences_plugin.h"

#include "plugins/common/channel_codes.h"
#include "plugins/preferences/preferences_channel.h"
#include "plugins/preferences/settings_codec.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

#include <QCborArray>
#include <QCborMap>
#include <QLoggingCategory>
#include <QSettings>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPreferences, "quorvel.plugins.preferences")

namespace quorvel::plugins {

namespace {

namespace pf = preferences;

// A fresh QSettings per call: they share Qt's cache of the file, so every
// store object, old or new, sees the same values.
struct Group {
    QSettings settings;
    // Entering the group makes every key relative to it, so allKeys, value, setValue and remove
    // all use the application's own names.
    Group() { settings.beginGroup(QString::fromLatin1(pf::kSettingsGroup)); }
};

// Returns a map of key to decoded value for the whole group. A stored text the codec rejects is
// logged and left out, so one damaged entry does not fail the whole call.
QCborMap readAll() {
    Group group;
    QCborMap values;
    const QStringList keys = group.settings.allKeys();
    for (const QString &key : keys) {
        // Each value is read back as text because encodeSetting only ever writes text;
        // decodeSetting then restores its kind.
        const std::optional<QCborValue> value = decodeSetting(group.settings.value(key).toString());
        if (value)
            values.insert(key, *value);
        else
            qCWarning(lcPreferences) << "Skipped the unreadable preference" << key;
    }
    return values;
}

// True for an array whose items are all strings. An empty array counts as a list of texts, because
// all_of over no items is true.
bool isTextList(const QCborValue &value) {
    if (!value.isArray())
        return false;
    const QCborArray list = value.toArray();
    return std::all_of(list.begin(), list.end(), [](const QCborValue &item) { return item.isString(); });
}

// Which kind of value each setter takes.
bool valueFits(const QString &method, const QCborValue &value) {
    if (method == QLatin1String(pf::kSetString))
        return value.isString();
    if (method == QLatin1String(pf::kSetBool))
        return value.isBool();
    // CBOR keeps integers and floating values apart, so a value such as 3.0 sent to "setInt" is
    // rejected here rather than cut down to 3.
    if (method == QLatin1String(pf::kSetInt))
        return value.isInteger();
    if (method == QLatin1String(pf::kSetStringList))
        return isTextList(value);
    // "remove" and any other name land here; write never asks about "remove", because it takes no
    // value.
    return false;
}

// Handles the four setters and "remove": it checks the arguments, changes one key, syncs, and
// reports success only when QSettings reports no error after the sync.
void write(const engine::MethodCall &call, const engine::MethodResult &result) {
    const QCborMap args = call.arguments.toMap();
    const QCborValue key = args.value(QString::fromLatin1(pf::kArgKey));
    const QCborValue value = args.value(QString::fromLatin1(pf::kArgValue));
    const bool removing = call.method == QLatin1String(pf::kRemove);
    // An empty key, a non-text key, or a value of the wrong kind for the setter is "bad-args"; for
    // "remove" only the key is checked and any value is ignored.
    if (!key.isString() || key.toString().isEmpty() || (!removing && !valueFits(call.method, value))) {
        result.error(QString::fromLatin1(kBadArguments),
                     QStringLiteral("Expected a key and a value of the kind that ") + call.method +
                         QStringLiteral(" takes."));
        return;
    }
    // The settings are opened only once the arguments are valid, so a rejected call touches
    // nothing.
    Group group;
    if (removing)
        group.settings.remove(key.toString());
    else
        group.settings.setValue(key.toString(), encodeSetting(value));
    // Without the sync, status() might not show a failed write until QSettings flushes later, and
    // the call would report success.
    group.settings.sync();
    if (group.settings.status() != QSettings::NoError) {
        qCWarning(lcPreferences) << "The preferences could not be written:" << group.settings.fileName();
        result.error(QString::fromLatin1(pf::kStoreError),
                     QStringLiteral("The preferences could not be written."));
        return;
    }
    result.success(true);
}

} // namespace

void registerPreferencesPlugin(engine::PluginRegistrar *registrar) {
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(pf::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &call, const engine::MethodResult &result) {
        // Built once and reused by every later call; it holds each method that goes through write.
        static const QStringList writers{QString::fromLatin1(pf::kSetString),
                                         QString::fromLatin1(pf::kSetBool), QString::fromLatin1(pf::kSetInt),
                                         QString::fromLatin1(pf::kSetStringList),
                                         QString::fromLatin1(pf::kRemove)};
        if (call.method == QLatin1String(pf::kGetAll))
            result.success(readAll());
        else if (writers.contains(call.method))
            write(call, result);
        else
            result.notImplemented();
    });
}

} // namespace quorvel::plugins
