/*
 * Registers every screen factory and the server URL switch flow in the screen table. Most
 * factories capture the ApiService by reference and build their page on it; the scanner gets a
 * factory without a service. The admin pages are registered as screens and also collected, in
 * navigation order, into the list handed to setAdminPages for the admin shell.
 */
#include "app/root/app_screens.h"

#include "app/admin/accounts/account_admin_screen.h"
#include "app/admin/companies/company_admin_screen.h"
#include "app/admin/payslips/payslip_admin_screen.h"
#include "app/admin/sick_notes/sick_admin_screen.h"
#include "app/admin/vacations/vacation_admin_screen.h"
#include "app/employee/dashboard/dashboard_screen.h"
#include "app/employee/my_services/my_services_screen.h"
#include "app/employee/payslips/payslip_screen.h"
#include "app/employee/scanner/scanner_screen.h"
#include "app/employee/service_entry/service_entry_screen.h"
#include "app/employee/sick_notes/my_sick_notes_screen.h"
#include "app/employee/vacation/vacation_planner_screen.h"
#include "app/operations/calendar/calendar_screen.h"
#include "app/operations/services/service_admin_screen.h"
#include "app/operations/team_overview/team_overview_screen.h"
#include "app/settings/settings_screen.h"
#include "app/shells/admin_shell.h"
#include "app/shells/main_shell.h"
#include "app/signin/login_landing_screen.h"
#include "app/signin/server_url_switch.h"
#include "app/ui/admin_pages.h"
#include "app/ui/screen_table.h"
#include "toolkit/theme/icons.h"

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// A screen that reaches the backend (or the service's state) through `api`.
template <typename Page> void add(ApiService &api, Screen screen) {
    // The factory captures `api` by reference, so the service has to outlive every later call that
    // builds this screen.
    setScreenFactory(screen, [&api]() -> QWidget * { return new Page(api); });
}

// A screen that needs no service.
template <typename Page> void add(Screen screen) {
    // The page is default-constructed each time the screen is requested.
    setScreenFactory(screen, []() -> QWidget * { return new Page; });
}

// A page of the admin shell: its screen and its entry in the navigation.
template <typename Page>
AdminPage adminPage(ApiService &api, Screen screen, const QString &label, char32_t icon,
                    char32_t selectedIcon, AdminPageAccess access = AdminPageAccess::Everyone) {
    // Registering the screen's factory is a side effect; only the navigation entry is returned.
    add<Page>(api, screen);
    return AdminPage{screen, label, icon, selectedIcon, access};
}

// The admin shell's pages, each declared once, in the navigation's order.
void addAdminPages(ApiService &api) {
    // The list's order is the navigation's order. Only the company page is limited to
    // AdminPageAccess::SuperAdmin; every other page keeps the default access. Of each pair of
    // glyphs, the second is passed as the selected icon.
    setAdminPages({
        adminPage<overview::TeamOverviewScreen>(api, Screen::TeamOverview, QStringLiteral("Dashboard"),
                                                glyphs::spaceDashboard, glyphs::dashboard),
        adminPage<admin::VacationAdminScreen>(api, Screen::VacationAdmin, QStringLiteral("Urlaub"),
                                              glyphs::beachAccess, glyphs::beachAccess),
        adminPage<CalendarScreen>(api, Screen::Calendar, QStringLiteral("Kalender"), glyphs::calendarToday,
                                  glyphs::calendarMonth),
        adminPage<admin::AccountAdminScreen>(api, Screen::AccountAdmin, QStringLiteral("Accounts"),
                                             glyphs::people, glyphs::manageAccounts),
        adminPage<admin::SickAdminScreen>(api, Screen::SickAdmin, QStringLiteral("Krankheitstage"),
                                          glyphs::healing, glyphs::medicalServices),
        adminPage<services::ServiceAdminScreen>(api, Screen::ServiceAdmin, QStringLiteral("Services"),
                                                glyphs::build, glyphs::miscellaneousServices),
        adminPage<admin::PayslipAdminScreen>(api, Screen::PayslipAdmin, QStringLiteral("Abrechnungen"),
                                             glyphs::receipt, glyphs::receiptLong),
        adminPage<admin::CompanyAdminScreen>(api, Screen::CompanyAdmin, QStringLiteral("Firmen"),
                                             glyphs::domain, glyphs::business, AdminPageAccess::SuperAdmin),
    });
}

} // namespace

void registerAppScreens(ApiService &api) {
    add<LoginLandingScreen>(api, Screen::LoginLanding);
    add<AdminShell>(api, Screen::AdminShell);
    add<MainShell>(api, Screen::MainShell);
    add<DashboardScreen>(api, Screen::EmployeeDashboard);
    add<SettingsScreen>(api, Screen::Settings);

    addAdminPages(api);

    add<PayslipScreen>(api, Screen::Payslips);
    add<MySickNotesScreen>(api, Screen::SickNotes);
    add<VacationPlannerScreen>(api, Screen::VacationPlanner);
    add<ServiceEntryScreen>(api, Screen::ServiceEntry);
    // The only screen here built without the service.
    add<ScannerScreen>(Screen::SerialScanner);
    add<MyServicesScreen>(api, Screen::MyServices);

    // The flow receives the widget it is opened from and passes it, together with the service, to
    // openServerUrlSwitch.
    setFlowRunner(Flow::ServerUrlSwitch,
                  [&api](QWidget *context) { return openServerUrlSwitch(api, context); });
}

} // namespace quorvel::app
