#pragma once

#include "app/core/cache/cached_resource.h"
#include "app/core/records/vacation_request.h"

#include <QDate>
#include <QList>
#include <QObject>

#include <functional>

namespace quorvel::app {

class ApiService;

// What one load of the planner gives: the own requests and the figures.
struct VacationPlannerValue {
    QList<VacationRequest> requests; // the own requests, in received order
    int totalDays = 0;               // the account's holidayDays
    int plannedDays = 0;             // working days of this year's requests that count
};

struct VacationPlannerData {
    QList<VacationRequest> requests;
    bool loading = true; // nothing shown yet; with no requests a progress indicator
    int totalDays = 0;
    int plannedDays = 0;
};

// The employee's vacation planner: the stored copy of the own requests
// first, then the account, this year's requests and the own requests from
// the backend, which succeed or fail together. Every change emits changed().
// Widgets-free.
class VacationPlannerState : public QObject {
    Q_OBJECT
public:
    // Over `api` and vacation_cache; `today` gives the current year.
    VacationPlannerState(ApiService &api, std::function<QDate()> today, QObject *parent = nullptr);
    VacationPlannerState(CachedSource<VacationPlannerValue> source, QObject *parent = nullptr);

    const VacationPlannerData &data() const { return m_data; }
    int remainingDays() const { return m_data.totalDays - m_data.plannedDays; }

    // Shows the copy (an unreadable one counts as none), then starts the load.
    QCoro::Task<> initVacationPlanner();
    // The app bar's refresh, the pull, and the reload after the form closes.
    QCoro::Task<> loadVacationPlanner();
    // Replaces the figures and the list, as a successful load does.
    void showPlannerData(QList<VacationRequest> requests, int totalDays, int plannedDays);
    void close();

Q_SIGNALS:
    void changed();
    // After the copy was read (shown or not) and after every load, ok or not.
    void copyRead(bool shown);
    void loadFinished(bool ok);

private:
    void show(const VacationPlannerValue &value, CacheOrigin origin);

    VacationPlannerData m_data;
    CachedResource<VacationPlannerValue> m_planner;
};

} // namespace quorvel::app
