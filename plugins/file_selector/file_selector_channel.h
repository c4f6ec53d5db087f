#pragma once

// The contract of the file selector plug-in (the system's file-open panel),
// shared by its native half and its application half.
namespace quorvel::plugins::file_selector {

inline constexpr char kPluginKey[] = "FileSelectorPlugin";
inline constexpr char kChannel[] = "quorvel/file_selector";

//   "openPdf" {withData?: flag (default false)}
//       -> null when the user cancels, else the chosen file as a map
//          {path: text (absolute), name: text, size: integer (bytes),
//           bytes: byte string (only with withData)}
// The panel shows one type group, "PDF" with the extension "pdf", for one
// file. Errors: "already-active", "read-error", "bad-args" as for the
// file picker.
inline constexpr char kOpenPdf[] = "openPdf";
inline constexpr char kArgWithData[] = "withData";

// Object name of the open panel, for tests that drive it.
inline constexpr char kDialogObjectName[] = "fileSelectorPanel";

} // namespace quorvel::plugins::file_selector
