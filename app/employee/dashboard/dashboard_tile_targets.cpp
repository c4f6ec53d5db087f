/*
 * Builds the screens the dashboard's tiles open, one new widget per function, each given the
 * shared ApiService; whoever receives the pointer owns the widget, for instance the navigator it
 * is pushed on.
 */
#include "app/employee/dashboard/dashboard_tile_targets.h"

#include "app/employee/payslips/payslip_screen.h"
#include "app/employee/service_entry/service_entry_screen.h"
#include "app/employee/sick_notes/my_sick_notes_screen.h"
#include "app/employee/vacation/vacation_planner_screen.h"

namespace quorvel::app {

QWidget *createPayslipsPage(ApiService &api) {
    return new PayslipScreen(api);
}

QWidget *createSickNotesPage(ApiService &api) {
    return new MySickNotesScreen(api);
}

QWidget *createVacationPage(ApiService &api) {
    return new VacationPlannerScreen(api);
}

QWidget *createServiceEntryPage(ApiService &api) {
    return new ServiceEntryScreen(api);
}

} // namespace quorvel::app
