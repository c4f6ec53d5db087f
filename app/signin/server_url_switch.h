#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace quorvel::app {

class ApiService;

// The hidden base-URL switch that seven title taps open: the code dialog
// and, after the right code and while `context` still exists, the base-URL
// sheet of `api`. Completes when both are closed.
QCoro::Task<> openServerUrlSwitch(ApiService &api, QWidget *context);

} // namespace quorvel::app
