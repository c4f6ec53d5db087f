/*
 * Completes at once and writes only a debug line in the auth category.
 */
#include "app/core/auth/platform_services.h"

#include "app/core/auth/auth_log.h"

namespace quorvel::app {

QCoro::Task<> initMobilePlatformServices() {
    qCDebug(lcAuth).noquote() << QStringLiteral("Falsche Platform");
    co_return;
}

} // namespace quorvel::app
