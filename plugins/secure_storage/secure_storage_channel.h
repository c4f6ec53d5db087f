#pragma once

// The contract of the secure storage plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::secure_storage {

inline constexpr char kPluginKey[] = "SecureStoragePlugin";
inline constexpr char kChannel[] = "quorvel/secure_storage";

} // namespace quorvel::plugins::secure_storage
