#include "app/core/shells/admin_settings_page.h"

#include "app/core/shells/shell_screens.h"

namespace quorvel::app {

AdminSettingsPage::AdminSettingsPage(QWidget *parent)
    : AdminPageFrame(QStringLiteral("Einstellungen"), createShellScreen(ShellScreen::Settings), parent) {
    setObjectName(QStringLiteral("adminSettingsPage"));
}

} // namespace quorvel::app
