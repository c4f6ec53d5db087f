#pragma once

#include <QStringList>

namespace quorvel::engine {
class PluginRegistry;
}

namespace quorvel::runner {

// The plug-in keys in the order of registration.
QStringList generatedPluginKeys();

// Registers every native plug-in with the registry, in the fixed order, each
// once; a key that the registry refuses is skipped.
void RegisterGeneratedPlugins(engine::PluginRegistry *registry);

} // namespace quorvel::runner
