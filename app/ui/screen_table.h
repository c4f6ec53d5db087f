#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace quorvel::app {

// The screens that one area opens from another. Areas never include another
// area's headers: they ask this table for a screen by name. The composition
// root fills it once at start (registerAppScreens in app/root); an area that
// builds a screen of its own replaces its entry there.
enum class Screen {
    LoginLanding,      // the sign-in start page
    AdminShell,        // the desktop shell
    MainShell,         // the technician's shell
    EmployeeDashboard, // the main shell's first page
    Settings,          // the main shell's second page and the admin settings' body
    TeamOverview,      // the admin shell's pages
    VacationAdmin,
    Calendar,
    AccountAdmin,
    SickAdmin,
    ServiceAdmin,
    PayslipAdmin,
    CompanyAdmin,
    Payslips, // the dashboard's tiles
    SickNotes,
    VacationPlanner,
    ServiceEntry,
    SerialScanner, // closes with the accepted code (QString) or nothing
    MyServices,
};
inline constexpr int screenCount = int(Screen::MyServices) + 1;

// Overlays that one area opens over another's screen; each completes when
// its last overlay has closed.
enum class Flow {
    ServerUrlSwitch, // the access code dialog, then the base-URL sheet
};
inline constexpr int flowCount = int(Flow::ServerUrlSwitch) + 1;

using ScreenFactory = std::function<QWidget *()>;
using FlowRunner = std::function<QCoro::Task<>(QWidget *context)>;

// Sets or replaces one entry.
void setScreenFactory(Screen screen, ScreenFactory factory);
void setFlowRunner(Flow flow, FlowRunner runner);
bool hasScreenFactory(Screen screen);
bool hasFlowRunner(Flow flow);

// A new instance of the screen; the caller takes it over. Without an entry
// (a table nobody filled) it logs a warning and gives an empty page named
// "missingScreen", so the fault shows instead of crashing.
QWidget *createScreen(Screen screen);

// Runs the flow over `context`; without an entry it logs and completes.
QCoro::Task<> runFlow(Flow flow, QWidget *context);

} // namespace quorvel::app
