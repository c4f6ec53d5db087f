#pragma once

// The contract of the display query plug-in, shared by its native half
// and its application half. Positions and sizes are logical pixels, as
// reals, in the desktop's coordinates.
namespace quorvel::plugins::display_query {

inline constexpr char kPluginKey[] = "DisplayQueryPlugin";
inline constexpr char kChannel[] = "quorvel/display_query";

//   "getCursorScreenPoint" null -> {x, y}
//   "getAllDisplays"       null -> list of displays (at least one)
//   "getPrimaryDisplay"    null -> display
// A display is a map:
//   {id: text (stable for the session), name: text,
//    size: {width, height}, position: {x, y}          (the whole display),
//    visiblePosition: {x, y}, visibleSize: {width, height}
//                        (the part that windows may use: without panels, docks and menu bars),
//    scaleFactor: real   (device pixels per logical pixel)}
// Errors: the code "display-error" with one of the messages below.
inline constexpr char kGetCursorScreenPoint[] = "getCursorScreenPoint";
inline constexpr char kGetAllDisplays[] = "getAllDisplays";
inline constexpr char kGetPrimaryDisplay[] = "getPrimaryDisplay";

inline constexpr char kDisplayError[] = "display-error";
inline constexpr char kCursorPointFailed[] = "Unable to get cursor screen point.";
inline constexpr char kAllDisplaysFailed[] = "Unable to get all displays.";
inline constexpr char kPrimaryDisplayFailed[] = "Unable to get primary display.";

// Keys of the answers.
inline constexpr char kKeyX[] = "x";
inline constexpr char kKeyY[] = "y";
inline constexpr char kKeyWidth[] = "width";
inline constexpr char kKeyHeight[] = "height";
inline constexpr char kKeyId[] = "id";
inline constexpr char kKeyName[] = "name";
inline constexpr char kKeySize[] = "size";
inline constexpr char kKeyPosition[] = "position";
inline constexpr char kKeyVisiblePosition[] = "visiblePosition";
inline constexpr char kKeyVisibleSize[] = "visibleSize";
inline constexpr char kKeyScaleFactor[] = "scaleFactor";

} // namespace quorvel::plugins::display_query
