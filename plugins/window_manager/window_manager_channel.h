#pragma once

// The contract of the window manager plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::window_manager {

inline constexpr char kPluginKey[] = "WindowManagerPlugin";
inline constexpr char kChannel[] = "quorvel/window_manager";

} // namespace quorvel::plugins::window_manager
