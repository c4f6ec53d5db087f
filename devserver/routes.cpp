#include "devserver/routes.h"

namespace quorvel::devserver {

void registerAllRoutes(DevServer &server) {
    registerAuthRoutes(server);
    registerTransferRoutes(server);
}

} // namespace quorvel::devserver
