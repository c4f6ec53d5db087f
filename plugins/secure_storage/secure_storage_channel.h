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
//   "deleteAll" {options, keep?}      -> null   (every key this application wrote,
//                                                but those named in the list of texts `keep`)
// A failure of the store is the error code "store-error" with the store's message.
// Calls complete one at a time in the order they arrive, so two writes of
// one key complete in the order issued. A missing or non-text key or value
// is the error "bad-args"; so is the key that the store keeps its own
// record of written keys under (kIndexKey).
inline constexpr char kWrite[] = "write";
inline constexpr char kRead[] = "read";
inline constexpr char kDelete[] = "delete";
inline constexpr char kDeleteAll[] = "deleteAll";
inline constexpr char kStoreError[] = "store-error";

// Argument keys.
inline constexpr char kArgOptions[] = "options";
inline constexpr char kArgKey[] = "key";
inline constexpr char kArgValue[] = "value";
inline constexpr char kArgKeep[] = "keep";

// Option keys.
inline constexpr char kOptAccessibility[] = "accessibility";           // "unlocked"
inline constexpr char kOptSynchronizable[] = "synchronizable";         // false
inline constexpr char kOptDataProtection[] = "dataProtectionKeychain"; // true

// The native half's record of the keys it wrote (a JSON list of texts),
// kept as one more item under the same service.
inline constexpr char kIndexKey[] = "quorvel.secure_storage.keys";

} // namespace quorvel::plugins::secure_storage
