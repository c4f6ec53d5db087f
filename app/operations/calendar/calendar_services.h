#pragma once

#include "app/core/model/account.h"
#include "app/core/records/writes.h"
#include "app/operations/calendar/calendar_state.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {

class ApiService;

// What the calendar page asks of the backend and the session, as callables,
// so tests and the gallery hand in their own.
struct CalendarServices {
    CalendarSource source;
    std::function<QCoro::Task<>(BaeOverride baeOverride)> saveBaeOverride;
    // The signed-in account, read when the toolbar is drawn.
    std::function<std::optional<Account>()> signedInAccount;
    // Obtains the preferences store; empty: the platform's.
    PreferencesOpener openPreferences;
};

// The services over the application's ApiService, which outlives every page.
CalendarServices apiCalendarServices(ApiService &api);

} // namespace quorvel::app
