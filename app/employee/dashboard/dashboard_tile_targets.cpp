#include "app/employee/dashboard/dashboard_tile_targets.h"

#include "app/employee/payslips/payslip_screen.h"
#include "app/employee/service_entry/service_entry_screen.h"
#include "app/employee/sick_notes/my_sick_notes_screen.h"
#include "app/employee/vacation/vacation_planner_screen.h"

namespace quorvel::app {

QWidget *createPayslipsPage() {
    return new PayslipScreen;
}

QWidget *createSickNotesPage() {
    return new MySickNotesScreen;
}

QWidget *createVacationPage() {
    return new VacationPlannerScreen;
}

QWidget *createServiceEntryPage() {
    return new ServiceEntryScreen;
}

} // namespace quorvel::app
