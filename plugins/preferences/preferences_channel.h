#pragma once

// The contract of the preferences store plug-in, shared by its native half
// and its application half.
namespace quorvel::plugins::preferences {

inline constexpr char kPluginKey[] = "PreferencesPlugin";
inline constexpr char kChannel[] = "quorvel/preferences";

//   "getAll"        null                -> map key -> value (text, flag, integer, list of texts)
//   "setString"     {key, value: text}  -> true
//   "setBool"       {key, value: flag}  -> true
//   "setInt"        {key, value: int}   -> true
//   "setStringList" {key, value: list}  -> true
//   "remove"        {key}               -> true
// Keys are the application's own names, without the store's prefix.
// Each value reads back with the kind it was written with. A missing key or
// a value of the wrong kind is the error "bad-args"; a store that cannot be
// written is the error "store-error".
inline constexpr char kGetAll[] = "getAll";
inline constexpr char kSetString[] = "setString";
inline constexpr char kSetBool[] = "setBool";
inline constexpr char kSetInt[] = "setInt";
inline constexpr char kSetStringList[] = "setStringList";
inline constexpr char kRemove[] = "remove";

inline constexpr char kArgKey[] = "key";
inline constexpr char kArgValue[] = "value";
inline constexpr char kStoreError[] = "store-error";

// The settings group that holds the store's keys, in the QSettings of the
// application's organisation and name.
inline constexpr char kSettingsGroup[] = "preferences";

} // namespace quorvel::plugins::preferences
