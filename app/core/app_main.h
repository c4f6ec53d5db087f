#pragma once

namespace quorvel::engine {
class AppHost;
}

namespace quorvel::app {

// The App's start-up, run by the engine once per process.
void appMain(engine::AppHost *host);

} // namespace quorvel::app
