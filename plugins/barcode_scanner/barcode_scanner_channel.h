#pragma once

// The contract of the camera barcode scanner plug-in, shared by its native
// half and its application half.
namespace quorvel::plugins::barcode_scanner {

inline constexpr char kPluginKey[] = "BarcodeScannerPlugin";
inline constexpr char kChannel[] = "quorvel/barcode_scanner";

// Method channel:
//   "start" {formats: list of texts (the symbologies to recognise, kFormat*),
//            scanWindow?: {left, top, width, height: real}
//                 (the part of the camera view, in its logical pixels, in which
//                  codes are recognised; absent: the whole picture),
//            viewSize?: {width, height: real} (the camera view's size, for the scan window),
//            facing?: "back" | "front" (default "back")}
//        -> {textureId: integer (the texture registry's id of the camera picture),
//            size: {width, height: real} (the picture's size in pixels),
//            torchAvailable: flag}
//   "updateScanWindow" {scanWindow, viewSize} -> null   (after the view was laid out anew)
//   "stop"         null -> null   (releases the camera and unregisters the texture)
//   "toggleTorch"  null -> flag   (the torch's new state)
//   "switchCamera" null -> text   (the facing now in use)
//   "setZoomScale" {zoom: real, 0 to 1} -> null
// Errors: "no-camera" ("Keine Kamera verfügbar") when there is no camera to
// start or none running; "bad-args". A camera that lacks the torch, zoom or
// a second camera answers those calls with an error of its own code; the
// caller treats any error of them as "not supported".
inline constexpr char kStart[] = "start";
inline constexpr char kUpdateScanWindow[] = "updateScanWindow";
inline constexpr char kStop[] = "stop";
inline constexpr char kToggleTorch[] = "toggleTorch";
inline constexpr char kSwitchCamera[] = "switchCamera";
inline constexpr char kSetZoomScale[] = "setZoomScale";

inline constexpr char kArgFormats[] = "formats";
inline constexpr char kArgScanWindow[] = "scanWindow";
inline constexpr char kArgViewSize[] = "viewSize";
inline constexpr char kArgFacing[] = "facing";
inline constexpr char kArgZoom[] = "zoom";
inline constexpr char kKeyLeft[] = "left";
inline constexpr char kKeyTop[] = "top";
inline constexpr char kKeyWidth[] = "width";
inline constexpr char kKeyHeight[] = "height";
inline constexpr char kKeyTextureId[] = "textureId";
inline constexpr char kKeySize[] = "size";
inline constexpr char kKeyTorchAvailable[] = "torchAvailable";
inline constexpr char kFacingBack[] = "back";
inline constexpr char kFacingFront[] = "front";

// Symbologies.
inline constexpr char kFormatCode128[] = "code128";
inline constexpr char kFormatCode39[] = "code39";
inline constexpr char kFormatEan13[] = "ean13";
inline constexpr char kFormatEan8[] = "ean8";
inline constexpr char kFormatUpcA[] = "upcA";

// Error codes.
inline constexpr char kNoCamera[] = "no-camera";
inline constexpr char kNoCameraMessage[] = "Keine Kamera verfügbar";

// Event channel of detections; listen and cancel take null. Each event is
// one detection: a list of barcodes in the order found, each a map
//   {rawValue?: text (absent when the code holds no text), format?: text (kFormat*)}.
// A camera that fails while running sends an error event with a code
// ("no-camera", "camera-error") and a message, and stops.
inline constexpr char kDetectionsChannel[] = "quorvel/barcode_scanner/detections";
inline constexpr char kKeyRawValue[] = "rawValue";
inline constexpr char kKeyFormat[] = "format";

} // namespace quorvel::plugins::barcode_scanner
