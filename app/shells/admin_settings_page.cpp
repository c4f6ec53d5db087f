/*
 * Wraps a newly created settings screen in an admin page frame titled "Einstellungen".
 */
#include "app/shells/admin_settings_page.h"

#include "app/ui/screen_table.h"

namespace quorvel::app {

AdminSettingsPage::AdminSettingsPage(QWidget *parent)
    : AdminPageFrame(QStringLiteral("Einstellungen"), createScreen(Screen::Settings), parent) {
    setObjectName(QStringLiteral("adminSettingsPage"));
}

} // namespace quorvel::app
