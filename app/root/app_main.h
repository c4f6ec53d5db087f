#pragma once

namespace quorvel::engine {
class AppHost;
}

namespace quorvel::app {

class ApiService;

// The App's start-up, run by the engine once per process: creates the one
// ApiService, restores the settings, shapes the window (not awaited) and runs
// the root application.
void appMain(engine::AppHost *host);

// Makes the service's sign-out replace the root navigator's whole stack with
// the sign-in start page.
void installSignOutNavigation(ApiService &api);

} // namespace quorvel::app
