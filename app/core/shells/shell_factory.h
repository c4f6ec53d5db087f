#pragma once

class QWidget;

namespace quorvel::app {

// The pages that replace the whole navigator stack: after a sign-in, a
// sign-out or the layout switch. Each is built by its own area.
QWidget *createLoginLandingPage(); // the sign-in start page
QWidget *createAdminShell();
QWidget *createMainShell();

} // namespace quorvel::app
