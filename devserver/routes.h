#pragma once

namespace quorvel::devserver {

class DevServer;

// One registration function per area of the API, each in its own file.
void registerAuthRoutes(DevServer &server);        // routes_auth.cpp
void registerTransferRoutes(DevServer &server);    // routes_transfer.cpp
void registerSelfServiceRoutes(DevServer &server); // routes_self.cpp
void registerDashboardRoutes(DevServer &server);   // routes_dashboard.cpp
void registerAdminRoutes(DevServer &server);       // routes_admin.cpp

// Every area, in the order above; called by the DevServer constructor.
void registerAllRoutes(DevServer &server);

} // namespace quorvel::devserver
