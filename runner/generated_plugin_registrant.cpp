/*
 * Registers the native plug-ins from one fixed table of key and function pairs.
 * RegisterGeneratedPlugins walks the table in order, asks the registry for a registrar under each
 * key and passes it to that plug-in's registration function. generatedPluginKeys lists the same
 * keys in the same order.
 */
#include "runner/generated_plugin_registrant.h"

#include "engine/plugin_registry.h"
#include "plugins/barcode_scanner/barcode_scanner_channel.h"
#include "plugins/barcode_scanner/barcode_scanner_plugin.h"
#include "plugins/device_info/device_info_channel.h"
#include "plugins/device_info/device_info_plugin.h"
#include "plugins/display_query/display_query_channel.h"
#include "plugins/display_query/display_query_plugin.h"
#include "plugins/file_picker/file_picker_channel.h"
#include "plugins/file_picker/file_picker_plugin.h"
#include "plugins/file_selector/file_selector_channel.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "plugins/preferences/preferences_channel.h"
#include "plugins/preferences/preferences_plugin.h"
#include "plugins/push_core/push_core_channel.h"
#include "plugins/push_core/push_core_plugin.h"
#include "plugins/push_messaging/push_messaging_channel.h"
#include "plugins/push_messaging/push_messaging_plugin.h"
#include "plugins/secure_storage/secure_storage_channel.h"
#include "plugins/secure_storage/secure_storage_plugin.h"
#include "plugins/url_launcher/url_launcher_channel.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "plugins/window_manager/window_manager_channel.h"
#include "plugins/window_manager/window_manager_plugin.h"

#include <iterator>

namespace quorvel::runner {

namespace {

// The key and the function that receives the registrar obtained for that key.
struct PluginEntry {
    const char *key;
    void (*registerWith)(engine::PluginRegistrar *);
};

// The table order is both the registration order and the order of generatedPluginKeys. A new
// plug-in needs its entry here and its headers included above.
constexpr PluginEntry kPlugins[] = {
    {plugins::device_info::kPluginKey, plugins::registerDeviceInfoPlugin},
    {plugins::file_picker::kPluginKey, plugins::registerFilePickerPlugin},
    {plugins::file_selector::kPluginKey, plugins::registerFileSelectorPlugin},
    {plugins::push_core::kPluginKey, plugins::registerPushCorePlugin},
    {plugins::push_messaging::kPluginKey, plugins::registerPushMessagingPlugin},
    {plugins::secure_storage::kPluginKey, plugins::registerSecureStoragePlugin},
    {plugins::barcode_scanner::kPluginKey, plugins::registerBarcodeScannerPlugin},
    {plugins::display_query::kPluginKey, plugins::registerDisplayQueryPlugin},
    {plugins::preferences::kPluginKey, plugins::registerPreferencesPlugin},
    {plugins::url_launcher::kPluginKey, plugins::registerUrlLauncherPlugin},
    {plugins::window_manager::kPluginKey, plugins::registerWindowManagerPlugin},
};

} // namespace

QStringList generatedPluginKeys() {
    QStringList keys;
    for (const auto &entry : kPlugins)
        keys.append(QString::fromLatin1(entry.key));
    return keys;
}

void RegisterGeneratedPlugins(engine::PluginRegistry *registry) {
    for (const auto &entry : kPlugins) {
        // A null registrar skips the entry; every other entry is registered once per call.
        if (auto *registrar = registry->registrarForPlugin(QString::fromLatin1(entry.key)))
            entry.registerWith(registrar);
    }
}

} // namespace quorvel::runner
