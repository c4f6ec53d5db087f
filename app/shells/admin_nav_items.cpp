/*
 * Builds the admin navigation from the page table, skipping super-admin pages for other accounts
 * and always appending the settings entry last.
 */
#include "app/shells/admin_nav_items.h"

#include "app/core/api/api_service.h"
#include "app/shells/admin_settings_page.h"
#include "app/ui/admin_pages.h"
#include "app/ui/screen_table.h"
#include "toolkit/theme/icons.h"

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

QList<AdminNavItem> adminNavItems(bool superAdmin) {
    QList<AdminNavItem> items;
    for (const AdminPage &page : adminPages()) {
        if (page.access == AdminPageAccess::SuperAdmin && !superAdmin)
            continue;
        const Screen screen = page.screen;
        // The screen is captured by value, so every call of buildPage creates a fresh widget for
        // that screen.
        items.append(AdminNavItem{page.label, page.icon, page.selectedIcon, [screen]() {
                                      return createScreen(screen);
                                  }});
    }
    items.append(
        AdminNavItem{QStringLiteral("Einstellungen"), glyphs::settings, glyphs::settings, []() -> QWidget * {
                         return new AdminSettingsPage;
                     }});
    return items;
}

bool isSuperAdmin(ApiService &api) {
    const std::optional<Account> &account = api.currentAccount().value();
    // Without a current account this is false, so super-admin pages are left out.
    return account && hasScope(*account, UserScope::SUPER_ADMIN);
}

} // namespace quorvel::app
