#pragma once

#include "app/core/model/account.h"
#include "app/core/records/vacation_request.h"
#include "app/core/records/writes.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app {
class ApiService;
}

namespace quorvel::app::admin {

// What the vacation page and its dialog ask of the backend, as callables, so
// the page only wires them and tests and the gallery hand in their own.
struct VacationServices {
    std::function<QCoro::Task<QList<VacationRequest>>()> fetchVacations;
    std::function<QCoro::Task<QList<Account>>()> fetchAccounts;
    std::function<QCoro::Task<>(QString requestId, VacationUpdate update)> updateVacation;
};

// The services over the application's ApiService, which outlives every page.
VacationServices apiVacationServices(ApiService &api);

} // namespace quorvel::app::admin
