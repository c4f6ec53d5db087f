/*
 * Defines the dashboard's logging category, named quorvel.app.dashboard, which the header
 * declares.
 */
#include "app/employee/dashboard/dashboard_log.h"

namespace quorvel::app {
Q_LOGGING_CATEGORY(lcDashboard, "quorvel.app.dashboard")
}
