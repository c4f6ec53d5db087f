/*
 * Registers the secure storage channel. It creates one KeychainStore for the configured service as
 * a child of the messenger, and forwards the four known methods to that store's queue. Unknown
 * methods, and any call after the store has been destroyed, answer not implemented.
 */
#include "plugins/secure_storage/secure_storage_plugin.h"

#include "plugins/secure_storage/keychain_store.h"
#include "plugins/secure_storage/secure_storage_channel.h"

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

#include <QPointer>

namespace quorvel::plugins {

// Uses the default SecureStorageSettings, and with them the default keychain service name.
void registerSecureStoragePlugin(engine::PluginRegistrar *registrar) {
    registerSecureStoragePlugin(registrar, SecureStorageSettings{});
}

void registerSecureStoragePlugin(engine::PluginRegistrar *registrar, const SecureStorageSettings &settings) {
    // The store lives as long as the messenger that feeds it.
    QPointer<KeychainStore> store = new KeychainStore(settings.service, registrar->messenger());
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(secure_storage::kChannel));
    channel.setMethodCallHandler([store](const engine::MethodCall &call, const engine::MethodResult &result) {
        static const QStringList known{
            QString::fromLatin1(secure_storage::kWrite), QString::fromLatin1(secure_storage::kRead),
            QString::fromLatin1(secure_storage::kDelete), QString::fromLatin1(secure_storage::kDeleteAll)};
        // The method check is done here, so perform's unknown-method branch is not reached through
        // this channel.
        if (!store || !known.contains(call.method)) {
            result.notImplemented();
            return;
        }
        store->enqueue(call, result);
    });
}

} // namespace quorvel::plugins
