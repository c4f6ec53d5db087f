#pragma once

// The contract of the secure key-value store plug-in, shared by its native
// half and its application half.
namespace quorvel::plugins::secure_storage {

inline constexpr char kPluginKey[] = "SecureStoragePlugin";
inline constexpr char kChannel[] = "quorvel/secure_storage";

// Every call takes a map with "options" (map, the fixed option set of the
// application) and, where named, "key" (text) and "value" (text).
//   "write"     {options, key, value} -> null   (replaces an earlier value)
//   "read"      {options, key}        -> text, or null for an absent key
//   "delete"    {options, key}        -> null   (absent afterwards)
//   "deleteAll" {options}             -> null   (every key this application wrote)
// A failure of the store is the error code "store-error" with the store's message.
inline constexpr char kWrite[] = "write";
inline constexpr char kRead[] = "read";
inline constexpr char kDelete[] = "delete";
inline constexpr char kDeleteAll[] = "deleteAll";
inline constexpr char kStoreError[] = "store-error";

// Option keys.
inline constexpr char kOptAccessibility[] = "accessibility";     // "unlocked"
inline constexpr char kOptSynchronizable[] = "synchronizable";   // false
inline constexpr char kOptDataProtection[] = "dataProtectionKeychain"; // true

} // namespace quorvel::plugins::secure_storage
