/*
 * Defines the vacation logging category under the name quorvel.app.vacation.
 */
#include "app/employee/vacation/vacation_log.h"

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcVacation, "quorvel.app.vacation")

} // namespace quorvel::app
