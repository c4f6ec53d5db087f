#pragma once

// The contract of the device information plug-in, shared by its native half
// and its application half.
namespace quorvel::plugins::device_info {

inline constexpr char kPluginKey[] = "DeviceInfoPlugin";
inline constexpr char kChannel[] = "quorvel/device_info";

// "getDeviceInfo" (no arguments) -> map of texts: computerName, hostName,
// arch, kernelType, kernelVersion, productType, productVersion, prettyName,
// machineId (may be empty).
inline constexpr char kGetDeviceInfo[] = "getDeviceInfo";

} // namespace quorvel::plugins::device_info
