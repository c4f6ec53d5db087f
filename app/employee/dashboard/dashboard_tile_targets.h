#pragma once

class QWidget;

namespace quorvel::app {

class ApiService;

// The screens the dashboard's tiles open, pushed on the navigator.
QWidget *createPayslipsPage(ApiService &api);
QWidget *createSickNotesPage(ApiService &api);
QWidget *createVacationPage(ApiService &api);
QWidget *createServiceEntryPage(ApiService &api);

} // namespace quorvel::app
