#pragma once

// The contract of the url launcher plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::url_launcher {

inline constexpr char kPluginKey[] = "UrlLauncherPlugin";
inline constexpr char kChannel[] = "quorvel/url_launcher";

} // namespace quorvel::plugins::url_launcher
