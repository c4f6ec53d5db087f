/*
 * Serves the preferences channel from the public values hash. getAll returns a snapshot of every
 * entry, writes and removals change the hash, and each call is appended to calls as it arrives.
 * While failingWrites is set, every call other than getAll gets the store's error and the hash
 * stays untouched.
 */
#include "tests/support/fake_preferences.h"

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "plugins/preferences/preferences_channel.h"

#include <QCborMap>

namespace quorvel::test {

namespace pf = plugins::preferences;

FakePreferences::FakePreferences(engine::BinaryMessenger *nativeSide)
    : m_native(nativeSide) {
    engine::MethodChannel(nativeSide, QString::fromLatin1(pf::kChannel))
        .setMethodCallHandler([this](const engine::MethodCall &call, const engine::MethodResult &result) {
            if (call.method == QLatin1String(pf::kGetAll)) {
                // getAll is recorded by its method name alone, unlike the keyed calls below.
                calls.append(call.method);
                QCborMap all;
                for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                    all.insert(it.key(), it.value());
                result.success(all);
                return;
            }
            const QCborMap args = call.arguments.toMap();
            const QString key = args.value(QLatin1String("key")).toString();
            // Recorded before the failure check, so failed writes still show up in calls.
            calls.append(call.method + u' ' + key);
            if (failingWrites) {
                result.error(QString::fromLatin1(pf::kStoreError),
                             QStringLiteral("Kein Platz auf dem Gerät"));
                return;
            }
            if (call.method == QLatin1String(pf::kRemove)) {
                // Removing a key that is absent still reports success.
                values.remove(key);
                result.success(true);
            } else if (call.method == QLatin1String(pf::kSetString) ||
                       call.method == QLatin1String(pf::kSetBool) ||
                       call.method == QLatin1String(pf::kSetInt) ||
                       call.method == QLatin1String(pf::kSetStringList)) {
                // Whatever CBOR value was sent is stored, without checking it against the method's
                // type; a later set of another type replaces it.
                values.insert(key, args.value(QLatin1String("value")));
                result.success(true);
            } else {
                // Unknown methods reach this only while writes succeed; with failingWrites set
                // they get the store error above instead.
                result.notImplemented();
            }
        });
}

FakePreferences::~FakePreferences() {
    engine::MethodChannel(m_native, QString::fromLatin1(pf::kChannel)).setMethodCallHandler({});
}

} // namespace quorvel::test
