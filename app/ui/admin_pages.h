#pragma once

#include "app/ui/screen_table.h"

#include <QList>
#include <QString>

namespace quorvel::app {

// Who sees a page in the admin shell's navigation.
enum class AdminPageAccess {
    Everyone,
    SuperAdmin, // only accounts with SUPER_ADMIN
};

// One page of the admin shell: the screen of the table of screens that
// builds it and its entry in the navigation.
struct AdminPage {
    Screen screen = Screen::TeamOverview;
    QString label;
    char32_t icon = 0;
    char32_t selectedIcon = 0;
    AdminPageAccess access = AdminPageAccess::Everyone;
};

// The admin shell's pages in the navigation's order. The composition root
// declares each page once (registerAppScreens), which enters its screen in
// the table of screens and the page here; the shell reads them from here,
// since it may not include the areas. Empty until then.
void setAdminPages(QList<AdminPage> pages);
const QList<AdminPage> &adminPages();

} // namespace quorvel::app
