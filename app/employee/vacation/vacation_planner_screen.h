#pragma once

#include "app/core/records/vacation_request.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel::toolkit {
class PullToRefreshArea;
}

namespace quorvel::app {

class ApiService;

// The employee's vacation entitlement of the current year (total, planned,
// remaining) and the list of the own requests. Shows the stored copy first,
// then the account, this year's requests and the own requests from the
// backend; the three loads succeed or fail together.
class VacationPlannerScreen : public QWidget {
    Q_OBJECT
public:
    explicit VacationPlannerScreen(ApiService &api, QWidget *parent = nullptr);

    const QList<VacationRequest> &requests() const { return m_requests; }
    bool isLoading() const { return m_loading; }
    int totalDays() const { return m_totalDays; }
    int plannedDays() const { return m_plannedDays; }
    int remainingDays() const { return m_totalDays - m_plannedDays; }

    // The app bar's refresh, the pull, and the reload after the form closes.
    QCoro::Task<> loadVacationPlanner();
    // "Urlaub beantragen": the request form; whatever its result, a reload follows.
    QCoro::Task<> openVacationRequest();

    // Replaces the figures and the list, as a successful load does.
    void showPlannerData(QList<VacationRequest> requests, int totalDays, int plannedDays);

    toolkit::PullToRefreshArea *scrollArea() const { return m_scroll; }

signals:
    // After the copy was read (shown or not) and after every load, ok or not.
    void copyRead(bool shown);
    void loadFinished(bool ok);

private:
    QCoro::Task<> initVacationPlanner();
    void render();
    void renderList();

    enum class ListMode { None, Progress, Empty, Rows };

    ApiService &m_api;
    QList<VacationRequest> m_requests;
    bool m_loading = true;
    int m_totalDays = 0;
    int m_plannedDays = 0;

    toolkit::PullToRefreshArea *m_scroll = nullptr;
    QLabel *m_remaining = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_planned = nullptr;
    QLabel *m_rest = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    ListMode m_listMode = ListMode::None;
    QList<VacationRequest> m_listed; // what the rows show
};

} // namespace quorvel::app
