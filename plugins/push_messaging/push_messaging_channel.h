#pragma once

// The contract of the push messaging plug-in, shared by its native half
// and its application half.
namespace quorvel::plugins::push_messaging {

inline constexpr char kPluginKey[] = "PushMessagingPlugin";
inline constexpr char kChannel[] = "quorvel/push_messaging";

// Method channel:
//   "requestPermission"       {alert?, badge?, sound?: flag} -> settings
//   "getNotificationSettings" null -> settings
//   "getToken"                null -> text, or null when there is none
//   "deleteToken"             null -> null
//   "getInitialMessage"       null -> message (that launched the application), or null
// settings: {authorizationStatus: "authorized" | "denied" | "notDetermined" | "provisional"}
// This machine has no push service: every call but "getInitialMessage"
// (which answers null) fails with the code "not-initialized"
// (plugins/common/channel_codes.h) and a message saying that push messaging
// is not initialised.
inline constexpr char kRequestPermission[] = "requestPermission";
inline constexpr char kGetNotificationSettings[] = "getNotificationSettings";
inline constexpr char kGetToken[] = "getToken";
inline constexpr char kDeleteToken[] = "deleteToken";
inline constexpr char kGetInitialMessage[] = "getInitialMessage";

inline constexpr char kArgAlert[] = "alert";
inline constexpr char kArgBadge[] = "badge";
inline constexpr char kArgSound[] = "sound";
inline constexpr char kKeyAuthorizationStatus[] = "authorizationStatus";
inline constexpr char kStatusAuthorized[] = "authorized";
inline constexpr char kStatusDenied[] = "denied";
inline constexpr char kStatusNotDetermined[] = "notDetermined";
inline constexpr char kStatusProvisional[] = "provisional";

// Event channel of the messages that arrive while the application is in
// the foreground; its listen and cancel take null. Each event is a message:
//   {messageId?: text, data: map of text -> text,
//    notification?: {title?: text, body?: text},
//    sentTime?: integer (milliseconds since the Unix epoch)}
// On this machine the stream accepts listeners and delivers nothing.
inline constexpr char kForegroundChannel[] = "quorvel/push_messaging/foreground";

inline constexpr char kKeyMessageId[] = "messageId";
inline constexpr char kKeyData[] = "data";
inline constexpr char kKeyNotification[] = "notification";
inline constexpr char kKeyTitle[] = "title";
inline constexpr char kKeyBody[] = "body";
inline constexpr char kKeySentTime[] = "sentTime";

} // namespace quorvel::plugins::push_messaging
