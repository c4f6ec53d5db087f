#pragma once

#include <QString>

namespace quorvel::engine {
class PluginRegistrar;
}

namespace quorvel::plugins {

struct SecureStorageSettings {
    // The keychain service that holds the application's items.
    QString service = QStringLiteral("Quorvel Portal");
};

// Sets up the native half's channels with the registrar.
void registerSecureStoragePlugin(engine::PluginRegistrar *registrar);
void registerSecureStoragePlugin(engine::PluginRegistrar *registrar, const SecureStorageSettings &settings);

} // namespace quorvel::plugins
