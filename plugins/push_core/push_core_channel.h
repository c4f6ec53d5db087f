#pragma once

// The contract of the push core plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::push_core {

inline constexpr char kPluginKey[] = "PushCorePlugin";
inline constexpr char kChannel[] = "quorvel/push_core";

} // namespace quorvel::plugins::push_core
