#pragma once

#include "app/employee/vacation/vacation_planner_state.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel::toolkit {
class CardListView;
class PullToRefreshArea;
} // namespace quorvel::toolkit

namespace quorvel::app {

class ApiService;
class VacationRequestListModel;

// The employee's vacation entitlement of the current year (total, planned,
// remaining) and the list of the own requests. Shows the stored copy first,
// then the account, this year's requests and the own requests from the
// backend; the three loads succeed or fail together (the VacationPlannerState).
// The requests are a list of painted rows.
class VacationPlannerScreen : public QWidget {
    Q_OBJECT
public:
    explicit VacationPlannerScreen(ApiService &api, QWidget *parent = nullptr);
    ~VacationPlannerScreen() override;

    const QList<VacationRequest> &requests() const { return m_state->data().requests; }
    bool isLoading() const { return m_state->data().loading; }
    int totalDays() const { return m_state->data().totalDays; }
    int plannedDays() const { return m_state->data().plannedDays; }
    int remainingDays() const { return m_state->remainingDays(); }

    // The app bar's refresh, the pull, and the reload after the form closes.
    QCoro::Task<> loadVacationPlanner();
    // "Urlaub beantragen": the request form; whatever its result, a reload follows.
    QCoro::Task<> openVacationRequest();

    // Replaces the figures and the list, as a successful load does.
    void showPlannerData(QList<VacationRequest> requests, int totalDays, int plannedDays);

    toolkit::PullToRefreshArea *scrollArea() const { return m_scroll; }
    // The list of requests and its rows.
    toolkit::CardListView *listView() const { return m_rows; }
    VacationRequestListModel *listModel() const { return m_model; }

Q_SIGNALS:
    // After the copy was read (shown or not) and after every load, ok or not.
    void copyRead(bool shown);
    void loadFinished(bool ok);

private:
    void render();
    void renderList();

    ApiService &m_api;
    VacationPlannerState *m_state;

    toolkit::PullToRefreshArea *m_scroll = nullptr;
    QLabel *m_remaining = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_planned = nullptr;
    QLabel *m_rest = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_empty = nullptr;
    VacationRequestListModel *m_model = nullptr;
    toolkit::CardListView *m_rows = nullptr;
    QList<VacationRequest> m_listed; // what the rows show
};

} // namespace quorvel::app
