#pragma once

#include "app/operations/team_overview/team_overview_state.h"

namespace quorvel::app {
class ApiService;
}

namespace quorvel::app::overview {

// The four lists from the application's ApiService, which outlives every page.
TeamOverviewServices apiTeamOverviewServices(ApiService &api);

} // namespace quorvel::app::overview
