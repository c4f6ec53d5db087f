/*
 * Connects VacationServices to ApiService. Each callable captures the service by reference and
 * forwards its arguments to the matching call, so the ApiService must outlive the returned
 * callables.
 */
#include "app/admin/vacations/vacation_services.h"

#include "app/core/api/api_service.h"

namespace quorvel::app::admin {

VacationServices apiVacationServices(ApiService &api) {
    VacationServices services;
    services.fetchVacations = [&api]() {
        return api.fetchAdminVacations();
    };
    services.fetchAccounts = [&api]() {
        return api.fetchAccounts();
    };
    services.updateVacation = [&api](QString id, VacationUpdate update) {
        return api.updateAdminVacation(std::move(id), std::move(update));
    };
    return services;
}

} // namespace quorvel::app::admin
