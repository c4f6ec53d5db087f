#pragma once

#include "app/admin/common/admin_list_page.h"
#include "app/operations/services/service_admin_services.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace quorvel::app {
class ApiService;
}

namespace quorvel::toolkit {
class BreakpointWatcher;
}

namespace quorvel::app::services {

class ServiceAdminState;
class ServiceFilterBar;
class TechnicianListModel;
class TechnicianListView;

// "Service Management": every service entry of the chosen month, filtered
// by search and status, on one expandable card per technician with its
// counts and sums. A tap on an entry opens the status dialog, which reloads
// the page after a saved change; a tap on its task chip copies the task id.
class ServiceAdminScreen : public admin::AdminListPage {
    Q_OBJECT
public:
    explicit ServiceAdminScreen(ApiService &api, QWidget *parent = nullptr);
    explicit ServiceAdminScreen(ServiceAdminServices services, QWidget *parent = nullptr);

    ServiceAdminState *state() const { return m_state; }
    ServiceFilterBar *filterBar() const { return m_filters; }
    TechnicianListModel *model() const { return m_model; }
    TechnicianListView *list() const { return m_list; }
    QWidget *emptyState() const { return m_empty; }
    QPushButton *resetButton() const { return m_reset; }

    QCoro::Task<> loadServiceAdminData();
    QCoro::Task<> showServiceStatusDialog(ServiceEntry entry);
    // The task chip: the id alone on the clipboard and "Task <id> kopiert".
    void copyTaskId(const QString &taskId);

private:
    void render();

    ServiceAdminServices m_services;
    ServiceAdminState *m_state = nullptr;
    ServiceFilterBar *m_filters = nullptr;
    TechnicianListModel *m_model = nullptr;
    TechnicianListView *m_list = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_listPage = nullptr;
    QWidget *m_empty = nullptr;
    QPushButton *m_reset = nullptr;
    toolkit::BreakpointWatcher *m_window = nullptr;
    quint64 m_shownGeneration = ~quint64(0);
    QHash<QString, QString> m_shownNames;
};

} // namespace quorvel::app::services
