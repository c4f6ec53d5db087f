#pragma once

namespace quorvel::devserver {

class DevServer;

// One registration function per area of the API, each in its own file.
void registerAuthRoutes(DevServer &server);     // routes_auth.cpp
void registerTransferRoutes(DevServer &server); // routes_transfer.cpp

// Every area, in the order above; called by the DevServer constructor.
void registerAllRoutes(DevServer &server);

} // namespace quorvel::devserver
