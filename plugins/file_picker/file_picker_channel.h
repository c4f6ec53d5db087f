#pragma once

// The contract of the file picker plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::file_picker {

inline constexpr char kPluginKey[] = "FilePickerPlugin";
inline constexpr char kChannel[] = "quorvel/file_picker";

} // namespace quorvel::plugins::file_picker
