/*
 * Defines the logging category lcServiceEntry, named quorvel.app.service_entry.
 */
#include "app/employee/service_entry/service_entry_log.h"

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcServiceEntry, "quorvel.app.service_entry")

} // namespace quorvel::app
