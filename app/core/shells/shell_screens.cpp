/*
 * Turns each ShellScreen value into a newly built widget on the shared API service. The employee
 * dashboard and the settings are real screens. The eight admin entries are placeholder pages that
 * carry a German navigation label and an icon glyph.
 */
#include "app/core/shells/shell_screens.h"

#include "app/core/settings/settings_screen.h"
#include "app/core/shells/placeholder_screen.h"
#include "app/employee/dashboard/dashboard_screen.h"
#include "toolkit/theme/icons.h"

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

// One entry per screen: replace the placeholder by the screen when it lands.
QWidget *createShellScreen(ApiService &api, ShellScreen screen) {
    // Every enumerator has its own case that returns at once, so control only leaves the switch
    // for a value outside the enum.
    switch (screen) {
    case ShellScreen::EmployeeDashboard:
        return new DashboardScreen(api);
    case ShellScreen::Settings:
        return new SettingsScreen(api);
    case ShellScreen::TeamOverview:
        return new AdminPlaceholderPage(api, QStringLiteral("Dashboard"), glyphs::insights);
    case ShellScreen::VacationAdmin:
        return new AdminPlaceholderPage(api, QStringLiteral("Urlaub"), glyphs::beachAccess);
    case ShellScreen::Calendar:
        return new AdminPlaceholderPage(api, QStringLiteral("Kalender"), glyphs::calendarMonth);
    case ShellScreen::AccountAdmin:
        return new AdminPlaceholderPage(api, QStringLiteral("Accounts"), glyphs::manageAccounts);
    case ShellScreen::SickAdmin:
        return new AdminPlaceholderPage(api, QStringLiteral("Krankheitstage"), glyphs::medicalServices);
    case ShellScreen::ServiceAdmin:
        return new AdminPlaceholderPage(api, QStringLiteral("Services"), glyphs::miscellaneousServices);
    case ShellScreen::PayslipAdmin:
        return new AdminPlaceholderPage(api, QStringLiteral("Abrechnungen"), glyphs::receiptLong);
    case ShellScreen::CompanyAdmin:
        return new AdminPlaceholderPage(api, QStringLiteral("Firmen"), glyphs::business);
    }
    // Reached for a value outside the enumerators, for example one cast from an integer; the
    // caller then receives null.
    return nullptr;
}

} // namespace quorvel::app
