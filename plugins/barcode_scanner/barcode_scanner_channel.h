#pragma once

// The contract of the barcode scanner plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::barcode_scanner {

inline constexpr char kPluginKey[] = "BarcodeScannerPlugin";
inline constexpr char kChannel[] = "quorvel/barcode_scanner";

} // namespace quorvel::plugins::barcode_scanner
