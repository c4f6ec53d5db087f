#pragma once

// The contract of the preferences plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::preferences {

inline constexpr char kPluginKey[] = "PreferencesPlugin";
inline constexpr char kChannel[] = "quorvel/preferences";

} // namespace quorvel::plugins::preferences
