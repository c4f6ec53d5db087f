/*
 * Application half of the permission service. status and request both go through ask, which sends
 * {permission: text} and maps the reply's status text back to PermissionStatus through a fixed
 * table. openAppSettings sends null and expects a bool. Any reply outside these shapes becomes a
 * "bad-reply" PlatformException.
 */
#include "app/core/platform/permission_service.h"

#include "app/core/platform/platform.h"
#include "app/core/platform/platform_call.h"

#include <QCborMap>

#include <array>
#include <utility>

namespace quorvel::app {

namespace {

// Each status appears once with its exact wire text. The order matters only for the linear lookup
// in readStatus.
constexpr std::array<std::pair<PermissionStatus, const char *>, 6> kStatusTexts{{
    {PermissionStatus::Denied, "denied"},
    {PermissionStatus::Granted, "granted"},
    {PermissionStatus::PermanentlyDenied, "permanentlyDenied"},
    {PermissionStatus::Restricted, "restricted"},
    {PermissionStatus::Limited, "limited"},
    {PermissionStatus::Provisional, "provisional"},
}};

// The match is exact and case-sensitive. A text not in the table, or any non-text reply, gives
// none, which callAndRead turns into bad-reply.
std::optional<PermissionStatus> readStatus(const QCborValue &reply) {
    for (const auto &[status, text] : kStatusTexts)
        if (reply.isString() && reply.toString() == QLatin1String(text))
            return status;
    return std::nullopt;
}

// Any permission other than Camera is sent as "notification".
QString permissionText(Permission permission) {
    return permission == Permission::Camera ? QStringLiteral("camera") : QStringLiteral("notification");
}

} // namespace

PermissionService::PermissionService()
    : PermissionService(Platform::messenger()) {}

PermissionService::PermissionService(engine::BinaryMessenger *messenger)
    : m_messenger(messenger) {}

// The shared path for status and request, which differ only in the method name.
QCoro::Task<PermissionStatus> PermissionService::ask(const char *method, Permission permission) const {
    return platform_call::callAndRead<PermissionStatus>(
        m_messenger, QString::fromLatin1(permissions::kChannel), QString::fromLatin1(method),
        QCborMap{{QLatin1String(permissions::kArgPermission), permissionText(permission)}}, readStatus);
}

QCoro::Task<PermissionStatus> PermissionService::status(Permission permission) const {
    return ask(permissions::kStatus, permission);
}

QCoro::Task<PermissionStatus> PermissionService::request(Permission permission) const {
    return ask(permissions::kRequest, permission);
}

// The reply must be a bool; any other value is a bad reply.
QCoro::Task<bool> PermissionService::openAppSettings() const {
    return platform_call::callAndRead<bool>(m_messenger, QString::fromLatin1(permissions::kChannel),
                                            QString::fromLatin1(permissions::kOpenAppSettings),
                                            QCborValue(nullptr), platform_call::readFlag);
}

} // namespace quorvel::app
