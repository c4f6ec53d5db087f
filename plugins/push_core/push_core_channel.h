#pragma once

// The contract of the push core plug-in (the configuration of the push
// service), shared by its native half and its application half.
namespace quorvel::plugins::push_core {

inline constexpr char kPluginKey[] = "PushCorePlugin";
inline constexpr char kChannel[] = "quorvel/push_core";

//   "initializeCore" null -> {configured: flag}
//       sets up the push service from the options resource of the build.
// This machine has no push service: the call fails with the code
// "not-initialized" (plugins/common/channel_codes.h) and a message saying
// that push messaging is not initialised.
inline constexpr char kInitializeCore[] = "initializeCore";
inline constexpr char kResultConfigured[] = "configured";

} // namespace quorvel::plugins::push_core
