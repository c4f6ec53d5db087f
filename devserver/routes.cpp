/*
 * Registers every area's routes on the server, authentication first and administration last.
 */
#include "devserver/routes.h"

namespace quorvel::devserver {

void registerAllRoutes(DevServer &server) {
    registerAuthRoutes(server);
    registerTransferRoutes(server);
    registerSelfServiceRoutes(server);
    registerDashboardRoutes(server);
    registerAdminRoutes(server);
}

} // namespace quorvel::devserver
