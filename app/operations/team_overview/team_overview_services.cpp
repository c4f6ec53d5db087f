/*
 * Adapts the application's ApiService into the four fetch callbacks of TeamOverviewServices. Each
 * lambda captures the service by reference and forwards to one of its list requests.
 */
#include "app/operations/team_overview/team_overview_services.h"

#include "app/core/api/api_service.h"

namespace quorvel::app::overview {

TeamOverviewServices apiTeamOverviewServices(ApiService &api) {
    TeamOverviewServices services;
    services.fetchAccounts = [&api]() {
        return api.fetchAccounts();
    };
    services.fetchVacations = [&api]() {
        return api.fetchAdminVacations();
    };
    services.fetchSickNotes = [&api]() {
        return api.fetchAdminSickNotes();
    };
    services.fetchServices = [&api]() {
        return api.fetchAdminServices();
    };
    return services;
}

} // namespace quorvel::app::overview
