#pragma once

// Error codes that every native half uses in the same sense. Both halves
// include this header; it holds constants only.
namespace quorvel::plugins {

// The call's arguments are missing, of the wrong kind or out of range.
inline constexpr char kBadArguments[] = "bad-args";
// The host view (and with it the main window) is gone.
inline constexpr char kNoWindow[] = "no-window";

} // namespace quorvel::plugins

namespace quorvel::plugins {

// This machine has no push service: the push plug-ins answer with this.
inline constexpr char kPushNotInitialized[] = "not-initialized";
inline constexpr char kPushNotInitializedMessage[] = "Push messaging is not initialised on this machine.";

} // namespace quorvel::plugins
