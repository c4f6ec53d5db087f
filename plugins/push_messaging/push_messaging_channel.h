#pragma once

// The contract of the push messaging plug-in, shared by its native half
// and its application half: channel names and method names.
namespace quorvel::plugins::push_messaging {

inline constexpr char kPluginKey[] = "PushMessagingPlugin";
inline constexpr char kChannel[] = "quorvel/push_messaging";

} // namespace quorvel::plugins::push_messaging
