#pragma once

// The contract of the window manager plug-in, shared by its native half
// and its application half. It acts on the main window (the window of the
// engine's host view). Positions and sizes are logical pixels, as reals;
// bounds are the window's content area (without the frame that the system
// draws around it), in screen coordinates.
namespace quorvel::plugins::window_manager {

inline constexpr char kPluginKey[] = "WindowManagerPlugin";
inline constexpr char kChannel[] = "quorvel/window_manager";

//   "ensureInitialized"    null -> null
//   "waitUntilReadyToShow" null -> null   (answers once the window can be shaped and shown)
//   "isFullScreen"         null -> flag
//   "setFullScreen"        {fullScreen: flag} -> null
//   "isMaximized"          null -> flag
//   "maximize"             null -> null
//   "unmaximize"           null -> null
//   "isMinimized"          null -> flag
//   "minimize"             null -> null
//   "restore"              null -> null   (leaves the minimised state)
//   "setBounds"            {x?, y?, width?, height?: real, animate?: flag,
//                           devicePixelRatio?: real} -> null
//                          (each absent value keeps the current one; the size
//                          is clamped to the minimum size; animate and
//                          devicePixelRatio are accepted and not needed here,
//                          since Qt places windows in logical pixels)
//   "getBounds"            null -> {x, y, width, height: real}
//   "setMinimumSize"       {width, height: real} -> null
//   "getMinimumSize"       null -> {width, height: real}
//   "setTitle"             {title: text} -> null
//   "getTitle"             null -> text
//   "show"                 {inactive?: flag (default false)} -> null
//   "focus"                null -> null   (raises and activates the window)
//   "isVisible"            null -> flag
//   "isFocused"            null -> flag   (the window is the active window)
//   "close"                null -> null
// The state queries reflect the window's state as Qt records it
// (QWidget::windowState()), which changes when the call is made, whether or
// not the windowing system has carried it out yet.
// Errors: "no-window" when the main window is gone; "bad-args".
inline constexpr char kEnsureInitialized[] = "ensureInitialized";
inline constexpr char kWaitUntilReadyToShow[] = "waitUntilReadyToShow";
inline constexpr char kIsFullScreen[] = "isFullScreen";
inline constexpr char kSetFullScreen[] = "setFullScreen";
inline constexpr char kIsMaximized[] = "isMaximized";
inline constexpr char kMaximize[] = "maximize";
inline constexpr char kUnmaximize[] = "unmaximize";
inline constexpr char kIsMinimized[] = "isMinimized";
inline constexpr char kMinimize[] = "minimize";
inline constexpr char kRestore[] = "restore";
inline constexpr char kSetBounds[] = "setBounds";
inline constexpr char kGetBounds[] = "getBounds";
inline constexpr char kSetMinimumSize[] = "setMinimumSize";
inline constexpr char kGetMinimumSize[] = "getMinimumSize";
inline constexpr char kSetTitle[] = "setTitle";
inline constexpr char kGetTitle[] = "getTitle";
inline constexpr char kShow[] = "show";
inline constexpr char kFocus[] = "focus";
inline constexpr char kIsVisible[] = "isVisible";
inline constexpr char kIsFocused[] = "isFocused";
inline constexpr char kClose[] = "close";

// Argument and result keys.
inline constexpr char kArgFullScreen[] = "fullScreen";
inline constexpr char kArgX[] = "x";
inline constexpr char kArgY[] = "y";
inline constexpr char kArgWidth[] = "width";
inline constexpr char kArgHeight[] = "height";
inline constexpr char kArgAnimate[] = "animate";
inline constexpr char kArgDevicePixelRatio[] = "devicePixelRatio";
inline constexpr char kArgTitle[] = "title";
inline constexpr char kArgInactive[] = "inactive";

} // namespace quorvel::plugins::window_manager
