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
#include "app/ui/screen_table.h"

namespace quorvel::app {

namespace {

// A screen that reaches the backend (or the service's state) through `api`.
template <typename Page> void add(ApiService &api, Screen screen) {
    setScreenFactory(screen, [&api]() -> QWidget * { return new Page(api); });
}

// A screen that needs no service.
template <typename Page> void add(Screen screen) {
    setScreenFactory(screen, []() -> QWidget * { return new Page; });
}

} // namespace

void registerAppScreens(ApiService &api) {
    add<LoginLandingScreen>(api, Screen::LoginLanding);
    add<AdminShell>(api, Screen::AdminShell);
    add<MainShell>(api, Screen::MainShell);
    add<DashboardScreen>(api, Screen::EmployeeDashboard);
    add<SettingsScreen>(api, Screen::Settings);

    add<overview::TeamOverviewScreen>(api, Screen::TeamOverview);
    add<admin::VacationAdminScreen>(api, Screen::VacationAdmin);
    add<CalendarScreen>(api, Screen::Calendar);
    add<admin::AccountAdminScreen>(api, Screen::AccountAdmin);
    add<admin::SickAdminScreen>(api, Screen::SickAdmin);
    add<services::ServiceAdminScreen>(api, Screen::ServiceAdmin);
    add<admin::PayslipAdminScreen>(api, Screen::PayslipAdmin);
    add<admin::CompanyAdminScreen>(api, Screen::CompanyAdmin);

    add<PayslipScreen>(api, Screen::Payslips);
    add<MySickNotesScreen>(api, Screen::SickNotes);
    add<VacationPlannerScreen>(api, Screen::VacationPlanner);
    add<ServiceEntryScreen>(api, Screen::ServiceEntry);
    add<ScannerScreen>(Screen::SerialScanner);
    add<MyServicesScreen>(api, Screen::MyServices);

    setFlowRunner(Flow::ServerUrlSwitch,
                  [&api](QWidget *context) { return openServerUrlSwitch(api, context); });
}

} // namespace quorvel::app
