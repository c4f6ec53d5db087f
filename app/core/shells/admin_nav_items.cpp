/*
 * Builds the admin shell's navigation entries. Each item pairs a label and two glyphs with a
 * factory that creates its page on demand. Seven fixed screens come first, the companies screen
 * follows only when includeCompanies is set, and the settings page always ends the list.
 * isSuperAdmin tests the current account for the SUPER_ADMIN scope.
 */
#include "app/core/shells/admin_nav_items.h"

#include "app/core/api/api_service.h"
#include "app/core/shells/admin_settings_page.h"
#include "app/core/shells/shell_screens.h"
#include "toolkit/theme/icons.h"

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// The factory captures api by reference, so the ApiService must outlive every item; the screen
// value is captured by copy.
AdminNavItem screenItem(ApiService &api, const QString &label, char32_t icon, char32_t selectedIcon,
                        ShellScreen screen) {
    // Nothing is built here; the screen is created only when the factory is called.
    return AdminNavItem{label, icon, selectedIcon, [&api, screen]() {
                            return createShellScreen(api, screen);
                        }};
}

} // namespace

QList<AdminNavItem> adminNavItems(ApiService &api, bool includeCompanies) {
    QList<AdminNavItem> items{
        screenItem(api, QStringLiteral("Dashboard"), glyphs::spaceDashboard, glyphs::dashboard,
                   ShellScreen::TeamOverview),
        screenItem(api, QStringLiteral("Urlaub"), glyphs::beachAccess, glyphs::beachAccess,
                   ShellScreen::VacationAdmin),
        screenItem(api, QStringLiteral("Kalender"), glyphs::calendarToday, glyphs::calendarMonth,
                   ShellScreen::Calendar),
        screenItem(api, QStringLiteral("Accounts"), glyphs::people, glyphs::manageAccounts,
                   ShellScreen::AccountAdmin),
        screenItem(api, QStringLiteral("Krankheitstage"), glyphs::healing, glyphs::medicalServices,
                   ShellScreen::SickAdmin),
        screenItem(api, QStringLiteral("Services"), glyphs::build, glyphs::miscellaneousServices,
                   ShellScreen::ServiceAdmin),
        screenItem(api, QStringLiteral("Abrechnungen"), glyphs::receipt, glyphs::receiptLong,
                   ShellScreen::PayslipAdmin),
    };
    // When included, the companies entry sits between billing and settings, so the list has eight
    // items without it and nine with it.
    if (includeCompanies)
        items.append(screenItem(api, QStringLiteral("Firmen"), glyphs::domain, glyphs::business,
                                ShellScreen::CompanyAdmin));
    // Settings uses its own page class rather than a shell screen value.
    items.append(AdminNavItem{QStringLiteral("Einstellungen"), glyphs::settings, glyphs::settings,
                              [&api]() -> QWidget * {
                                  return new AdminSettingsPage(api);
                              }});
    return items;
}

bool isSuperAdmin(ApiService &api) {
    // With no loaded account, the result is false.
    const std::optional<Account> &account = api.currentAccount().value();
    return account && hasScope(*account, UserScope::SUPER_ADMIN);
}

} // namespace quorvel::app
