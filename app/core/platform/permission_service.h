#pragma once

#include <qcoro/qcorotask.h>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// The contract of the permission service. No native half serves it on the
// desktop, so every call fails with engine::MissingPluginException, and
// each caller's failure path runs.
//   "status"          {permission: text} -> status text
//   "request"         {permission: text} -> status text
//   "openAppSettings" null -> flag (the settings page was opened)
// Permissions: "notification", "camera". Status texts: "granted", "denied",
// "permanentlyDenied", "restricted", "limited", "provisional".
namespace permissions {
inline constexpr char kChannel[] = "quorvel/permissions";
inline constexpr char kStatus[] = "status";
inline constexpr char kRequest[] = "request";
inline constexpr char kOpenAppSettings[] = "openAppSettings";
inline constexpr char kArgPermission[] = "permission";
} // namespace permissions

enum class Permission { Notification, Camera };
enum class PermissionStatus { Denied, Granted, PermanentlyDenied, Restricted, Limited, Provisional };

class PermissionService {
public:
    // On Platform::messenger().
    PermissionService();
    explicit PermissionService(engine::BinaryMessenger *messenger);

    QCoro::Task<PermissionStatus> status(Permission permission) const;
    QCoro::Task<PermissionStatus> request(Permission permission) const;
    QCoro::Task<bool> openAppSettings() const;

private:
    QCoro::Task<PermissionStatus> ask(const char *method, Permission permission) const;
    engine::BinaryMessenger *m_messenger;
};

} // namespace quorvel::app
