#pragma once

class QWidget;

namespace quorvel::app {

class ApiService;

// The screens of other areas that the two shells hold. Each area replaces
// its one entry in shell_screens.cpp with its own screen; until then the
// entry shows a placeholder page with its navigation label.
enum class ShellScreen {
    EmployeeDashboard, // the main shell's first page
    Settings,          // the main shell's second page and the admin settings' body
    TeamOverview,
    VacationAdmin,
    Calendar,
    AccountAdmin,
    SickAdmin,
    ServiceAdmin,
    PayslipAdmin,
    CompanyAdmin,
};

// A new instance of the screen, on `api`; the caller takes it over.
QWidget *createShellScreen(ApiService &api, ShellScreen screen);

} // namespace quorvel::app
