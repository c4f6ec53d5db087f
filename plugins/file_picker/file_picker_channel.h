#pragma once

// The contract of the file picker plug-in, shared by its native half
// and its application half.
namespace quorvel::plugins::file_picker {

inline constexpr char kPluginKey[] = "FilePickerPlugin";
inline constexpr char kChannel[] = "quorvel/file_picker";

//   "pickPdf" {withData?: flag (default false)}
//       -> null when the user cancels, else the chosen file as a map
//          {path: text (absolute), name: text (last path component),
//           size: integer (bytes), bytes: byte string (only with withData)}
// The picker offers PDF documents only (extension "pdf", any letter case)
// and lets the user choose exactly one. Errors: "already-active" while a
// picker is open, "read-error" when withData is set and the file cannot be
// read, "bad-args".
inline constexpr char kPickPdf[] = "pickPdf";
inline constexpr char kArgWithData[] = "withData";

// Keys of the result map (the file selector answers with the same map).
inline constexpr char kResultPath[] = "path";
inline constexpr char kResultName[] = "name";
inline constexpr char kResultSize[] = "size";
inline constexpr char kResultBytes[] = "bytes";

// Object name of the open dialog, for tests that drive it.
inline constexpr char kDialogObjectName[] = "filePickerDialog";

} // namespace quorvel::plugins::file_picker
