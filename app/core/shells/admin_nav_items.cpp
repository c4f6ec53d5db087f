#include "app/core/shells/admin_nav_items.h"

#include "app/core/api/api_service.h"
#include "app/core/shells/admin_settings_page.h"
#include "app/core/shells/shell_screens.h"
#include "toolkit/theme/icons.h"

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

AdminNavItem screenItem(const QString &label, char32_t icon, char32_t selectedIcon, ShellScreen screen) {
    return AdminNavItem{label, icon, selectedIcon, [screen]() {
                            return createShellScreen(screen);
                        }};
}

} // namespace

QList<AdminNavItem> adminNavItems(bool includeCompanies) {
    QList<AdminNavItem> items{
        screenItem(QStringLiteral("Dashboard"), glyphs::spaceDashboard, glyphs::dashboard,
                   ShellScreen::TeamOverview),
        screenItem(QStringLiteral("Urlaub"), glyphs::beachAccess, glyphs::beachAccess,
                   ShellScreen::VacationAdmin),
        screenItem(QStringLiteral("Kalender"), glyphs::calendarToday, glyphs::calendarMonth,
                   ShellScreen::Calendar),
        screenItem(QStringLiteral("Accounts"), glyphs::people, glyphs::manageAccounts,
                   ShellScreen::AccountAdmin),
        screenItem(QStringLiteral("Krankheitstage"), glyphs::healing, glyphs::medicalServices,
                   ShellScreen::SickAdmin),
        screenItem(QStringLiteral("Services"), glyphs::build, glyphs::miscellaneousServices,
                   ShellScreen::ServiceAdmin),
        screenItem(QStringLiteral("Abrechnungen"), glyphs::receipt, glyphs::receiptLong,
                   ShellScreen::PayslipAdmin),
    };
    if (includeCompanies)
        items.append(screenItem(QStringLiteral("Firmen"), glyphs::domain, glyphs::business,
                                ShellScreen::CompanyAdmin));
    items.append(
        AdminNavItem{QStringLiteral("Einstellungen"), glyphs::settings, glyphs::settings, []() -> QWidget * {
                         return new AdminSettingsPage;
                     }});
    return items;
}

bool isSuperAdmin() {
    const std::optional<Account> &account = ApiService::currentAccount().value();
    return account && hasScope(*account, UserScope::SUPER_ADMIN);
}

} // namespace quorvel::app
