#pragma once

#include "plugins/barcode_scanner/barcode_scanner_channel.h"

// What the native half uses beyond barcode_scanner_channel.h: the error codes
// for a camera that lacks a feature, breaks, or is stopped while starting,
// for a start without the camera module, and the facing of a camera whose
// position the system does not know.
namespace quorvel::plugins::barcode_scanner::native {

inline constexpr char kNoTorch[] = "no-torch";              // the camera has no torch
inline constexpr char kNoZoom[] = "no-zoom";                // the camera cannot zoom
inline constexpr char kNoOtherCamera[] = "no-other-camera"; // nothing to switch to
inline constexpr char kCameraError[] = "camera-error";      // refused, broken, no picture
inline constexpr char kCameraStopped[] = "camera-stopped";  // stopped before it ran
inline constexpr char kBadArgs[] = "bad-args";
// The camera module is missing, is no library or is of another build; a
// start fails with it as a machine without a camera fails with "no-camera".
inline constexpr char kNoCameraModule[] = "no-camera-module";
inline constexpr char kNoCameraModuleMessage[] = "Das Kameramodul fehlt oder lässt sich nicht laden.";

inline constexpr char kFacingUnknown[] = "unknown";

} // namespace quorvel::plugins::barcode_scanner::native
