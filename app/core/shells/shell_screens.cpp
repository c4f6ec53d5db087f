#include "app/core/shells/shell_screens.h"

#include "app/core/settings/settings_screen.h"
#include "app/core/shells/placeholder_screen.h"
#include "app/employee/dashboard/dashboard_screen.h"
#include "toolkit/theme/icons.h"

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

// One entry per screen: replace the placeholder by the screen when it lands.
QWidget *createShellScreen(ShellScreen screen) {
    switch (screen) {
    case ShellScreen::EmployeeDashboard:
        return new DashboardScreen;
    case ShellScreen::Settings:
        return new SettingsScreen;
    case ShellScreen::TeamOverview:
        return new AdminPlaceholderPage(QStringLiteral("Dashboard"), glyphs::insights);
    case ShellScreen::VacationAdmin:
        return new AdminPlaceholderPage(QStringLiteral("Urlaub"), glyphs::beachAccess);
    case ShellScreen::Calendar:
        return new AdminPlaceholderPage(QStringLiteral("Kalender"), glyphs::calendarMonth);
    case ShellScreen::AccountAdmin:
        return new AdminPlaceholderPage(QStringLiteral("Accounts"), glyphs::manageAccounts);
    case ShellScreen::SickAdmin:
        return new AdminPlaceholderPage(QStringLiteral("Krankheitstage"), glyphs::medicalServices);
    case ShellScreen::ServiceAdmin:
        return new AdminPlaceholderPage(QStringLiteral("Services"), glyphs::miscellaneousServices);
    case ShellScreen::PayslipAdmin:
        return new AdminPlaceholderPage(QStringLiteral("Abrechnungen"), glyphs::receiptLong);
    case ShellScreen::CompanyAdmin:
        return new AdminPlaceholderPage(QStringLiteral("Firmen"), glyphs::business);
    }
    return nullptr;
}

} // namespace quorvel::app
