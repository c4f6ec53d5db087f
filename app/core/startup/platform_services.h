#pragma once

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// The platform set-up before the technician layout is entered. Callers start
// it and do not wait for it. A mobile build would set up its services here;
// on the desktop it only notes that it runs on the wrong platform.
QCoro::Task<> initMobilePlatformServices();

} // namespace quorvel::app
