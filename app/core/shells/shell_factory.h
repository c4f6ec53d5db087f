#pragma once

class QWidget;

namespace quorvel::app {

class ApiService;

// The pages that replace the whole navigator stack: after a sign-in, a
// sign-out or the layout switch. Each is built by its own area.
QWidget *createLoginLandingPage(ApiService &api); // the sign-in start page
QWidget *createAdminShell(ApiService &api);
QWidget *createMainShell(ApiService &api);

} // namespace quorvel::app
