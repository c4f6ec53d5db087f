/*
 * Wraps the shared settings screen in the admin page frame under the title "Einstellungen".
 */
#include "app/core/shells/admin_settings_page.h"

#include "app/core/shells/shell_screens.h"

namespace quorvel::app {

// The settings screen is created in the base initialiser and handed to the frame together with the
// parent.
AdminSettingsPage::AdminSettingsPage(ApiService &api, QWidget *parent)
    : AdminPageFrame(api, QStringLiteral("Einstellungen"), createShellScreen(api, ShellScreen::Settings),
                     parent) {
    setObjectName(QStringLiteral("adminSettingsPage"));
}

} // namespace quorvel::app
