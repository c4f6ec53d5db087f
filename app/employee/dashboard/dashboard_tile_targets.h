#pragma once

class QWidget;

namespace quorvel::app {

// The screens the dashboard's tiles open, pushed on the navigator.
QWidget *createPayslipsPage();
QWidget *createSickNotesPage();
QWidget *createVacationPage();
QWidget *createServiceEntryPage();

} // namespace quorvel::app
