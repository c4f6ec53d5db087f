/*
 * Answers one method on the device information channel with a map of texts, read from QSysInfo at
 * each call. Any other method is answered as not implemented.
 */
#include "plugins/device_info/device_info_plugin.h"

#include "plugins/device_info/device_info_channel.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"

#include <QCborMap>
#include <QSysInfo>

namespace quorvel::plugins {

void registerDeviceInfoPlugin(engine::PluginRegistrar *registrar) {
    engine::MethodChannel channel(registrar->messenger(), QString::fromLatin1(device_info::kChannel));
    channel.setMethodCallHandler([](const engine::MethodCall &call, const engine::MethodResult &result) {
        if (call.method != QLatin1String(device_info::kGetDeviceInfo)) {
            result.notImplemented();
            return;
        }
        // computerName and hostName both carry the machine's host name.
        result.success(QCborMap{
            {QStringLiteral("computerName"), QSysInfo::machineHostName()},
            {QStringLiteral("hostName"), QSysInfo::machineHostName()},
            {QStringLiteral("arch"), QSysInfo::currentCpuArchitecture()},
            {QStringLiteral("kernelType"), QSysInfo::kernelType()},
            {QStringLiteral("kernelVersion"), QSysInfo::kernelVersion()},
            {QStringLiteral("productType"), QSysInfo::productType()},
            {QStringLiteral("productVersion"), QSysInfo::productVersion()},
            {QStringLiteral("prettyName"), QSysInfo::prettyProductName()},
            {QStringLiteral("machineId"), QString::fromLatin1(QSysInfo::machineUniqueId())},
        });
    });
}

} // namespace quorvel::plugins
