#pragma once

// The contract of the display query plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::display_query {

inline constexpr char kPluginKey[] = "DisplayQueryPlugin";
inline constexpr char kChannel[] = "quorvel/display_query";

} // namespace quorvel::plugins::display_query
