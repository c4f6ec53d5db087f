#pragma once

// The contract of the URL launcher plug-in, shared by its native half
// and its application half.
namespace quorvel::plugins::url_launcher {

inline constexpr char kPluginKey[] = "UrlLauncherPlugin";
inline constexpr char kChannel[] = "quorvel/url_launcher";

//   "canLaunch" {url: text} -> flag  (a valid, absolute URL; for "file" an existing file)
//   "launch"    {url: text} -> flag  (opened with the system's default
//                                     application; false when it cannot be)
// Errors: "bad-args" when url is missing or not a text.
inline constexpr char kCanLaunch[] = "canLaunch";
inline constexpr char kLaunch[] = "launch";
inline constexpr char kArgUrl[] = "url";

} // namespace quorvel::plugins::url_launcher
