/*
 * Logs a debug note under the auth category and completes at once; no platform service is set up
 * here.
 */
#include "app/core/startup/platform_services.h"

#include "app/core/routing/auth_log.h"

namespace quorvel::app {

QCoro::Task<> initMobilePlatformServices() {
    qCDebug(lcAuth).noquote() << QStringLiteral("Falsche Platform");
    co_return;
}

} // namespace quorvel::app
