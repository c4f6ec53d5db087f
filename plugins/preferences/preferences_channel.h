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
inline constexpr char kGetAll[] = "getAll";
inline constexpr char kSetString[] = "setString";
inline constexpr char kSetBool[] = "setBool";
inline constexpr char kSetInt[] = "setInt";
inline constexpr char kSetStringList[] = "setStringList";
inline constexpr char kRemove[] = "remove";

} // namespace quorvel::plugins::preferences
