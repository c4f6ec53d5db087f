#include "app/shells/admin_nav_items.h"

#include "app/core/api/api_service.h"
#include "app/shells/admin_settings_page.h"
#include "app/ui/screen_table.h"
#include "toolkit/theme/icons.h"

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

AdminNavItem screenItem(const QString &label, char32_t icon, char32_t selectedIcon, Screen screen) {
    return AdminNavItem{label, icon, selectedIcon, [screen]() {
                            return createScreen(screen);
                        }};
}

} // namespace

QList<AdminNavItem> adminNavItems(bool includeCompanies) {
    QList<AdminNavItem> items{
        screenItem(QStringLiteral("Dashboard"), glyphs::spaceDashboard, glyphs::dashboard,
                   Screen::TeamOverview),
        screenItem(QStringLiteral("Urlaub"), glyphs::beachAccess, glyphs::beachAccess, Screen::VacationAdmin),
        screenItem(QStringLiteral("Kalender"), glyphs::calendarToday, glyphs::calendarMonth,
                   Screen::Calendar),
        screenItem(QStringLiteral("Accounts"), glyphs::people, glyphs::manageAccounts, Screen::AccountAdmin),
        screenItem(QStringLiteral("Krankheitstage"), glyphs::healing, glyphs::medicalServices,
                   Screen::SickAdmin),
        screenItem(QStringLiteral("Services"), glyphs::build, glyphs::miscellaneousServices,
                   Screen::ServiceAdmin),
        screenItem(QStringLiteral("Abrechnungen"), glyphs::receipt, glyphs::receiptLong,
                   Screen::PayslipAdmin),
    };
    if (includeCompanies)
        items.append(
            screenItem(QStringLiteral("Firmen"), glyphs::domain, glyphs::business, Screen::CompanyAdmin));
    items.append(
        AdminNavItem{QStringLiteral("Einstellungen"), glyphs::settings, glyphs::settings, []() -> QWidget * {
                         return new AdminSettingsPage;
                     }});
    return items;
}

bool isSuperAdmin(ApiService &api) {
    const std::optional<Account> &account = api.currentAccount().value();
    return account && hasScope(*account, UserScope::SUPER_ADMIN);
}

} // namespace quorvel::app
