#pragma once

namespace quorvel::engine {
class PluginRegistrar;
}

namespace quorvel::plugins {

// Sets up the native half's channels with the registrar.
void registerDeviceInfoPlugin(engine::PluginRegistrar *registrar);

} // namespace quorvel::plugins
