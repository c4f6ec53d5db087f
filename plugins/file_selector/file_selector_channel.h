#pragma once

// The contract of the file selector plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::file_selector {

inline constexpr char kPluginKey[] = "FileSelectorPlugin";
inline constexpr char kChannel[] = "quorvel/file_selector";

} // namespace quorvel::plugins::file_selector
