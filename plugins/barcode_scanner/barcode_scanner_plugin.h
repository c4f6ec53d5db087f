#pragma once

namespace quorvel::engine {
class PluginRegistrar;
}

namespace quorvel::plugins {

// Sets up the native half's channels with the registrar.
void registerBarcodeScannerPlugin(engine::PluginRegistrar *registrar);

} // namespace quorvel::plugins
