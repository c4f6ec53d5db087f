#pragma once

namespace quorvel::engine {
class AppHost;
}

namespace quorvel::app {

// The App's start-up, run by the engine once per process: restores the
// settings, shapes the window (not awaited) and runs the root application.
void appMain(engine::AppHost *host);

// Makes ApiService's sign-out replace the root navigator's whole stack with
// the sign-in start page.
void installSignOutNavigation();

} // namespace quorvel::app
