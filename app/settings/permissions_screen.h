#pragma once

#include "app/core/platform/permission_service.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// One permission the technician view needs; the status starts as denied.
struct PermissionItem {
    Permission permission;
    QString title;
    QString description;
    PermissionStatus status = PermissionStatus::Denied;
};

// The items in their order: notifications, then the camera.
QList<PermissionItem> technicianPermissionItems();

// Whether the technician view's permissions are in place. On the desktop
// there is nothing to grant, so the answer is always yes.
QCoro::Task<bool> technicianPermissionsInPlace();

// A card for one item: badge, title, description and, at the end, a check
// when granted, a small spinner while busy, else a chevron. A tap (or Space)
// runs the request action only when the item is neither granted nor busy.
// A button underneath, so screen readers read it as one.
class PermissionTile : public QPushButton {
    Q_OBJECT
public:
    PermissionTile(const PermissionItem &item, std::function<void()> onRequest, bool busy,
                   QWidget *parent = nullptr);

    void setItem(const PermissionItem &item, bool busy);
    bool isBusy() const { return m_busy; }
    bool isGranted() const { return m_item.status == PermissionStatus::Granted; }
    // Runs the request action unless the item is granted or busy.
    void activate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    PermissionItem m_item;
    std::function<void()> m_onRequest;
    bool m_busy = false;
    class PermissionBadge *m_badge = nullptr;
    QWidget *m_trailing = nullptr;
    QVBoxLayout *m_trailingLayout = nullptr;
};

// Asks for notifications and the camera before it continues to the next
// screen, which replaces it: at once when both are granted, else through
// "Weiter". Notifications are asked of push messaging first and, when that
// fails, of the permission service.
class PermissionsScreen : public QWidget {
    Q_OBJECT
public:
    using NextScreen = std::function<QWidget *()>;

    // The permission service and push messaging on Platform::messenger().
    explicit PermissionsScreen(NextScreen next, QWidget *parent = nullptr);

    const QList<PermissionItem> &items() const { return m_items; }
    bool isBusy() const { return m_busy; }
    bool allGranted() const { return m_allGranted; }
    bool isNotificationRequestRunning() const { return m_notificationRequestRunning; }

    QCoro::Task<> refreshPermissionStatuses();
    QCoro::Task<> requestAllPermissions();
    QCoro::Task<> requestOnePermission(Permission permission);
    QCoro::Task<PermissionStatus> permissionStatusOf(Permission permission);
    QCoro::Task<> proceedAfterPermissions();
    QCoro::Task<> openAppSettings();

    // Brings the widgets in line with the state.
    void render();

private:
    bool tileBusy(const PermissionItem &item) const;
    // The first reading; a failure is only logged.
    QCoro::Task<> startRefresh();
    // The tile's action: request, then read the statuses again.
    QCoro::Task<> requestFromTile(Permission permission);

    NextScreen m_next;
    QList<PermissionItem> m_items;
    bool m_busy = false;
    bool m_allGranted = false;
    bool m_notificationRequestRunning = false;
    bool m_proceeding = false;

    QList<PermissionTile *> m_tiles;
    QPushButton *m_mainButton = nullptr;
    QPushButton *m_settingsButton = nullptr;
};

} // namespace quorvel::app
