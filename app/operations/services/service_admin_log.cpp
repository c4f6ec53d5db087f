/*
 * Defines the logging category lcServiceAdmin, named quorvel.service_admin.
 */
#include "app/operations/services/service_admin_log.h"

Q_LOGGING_CATEGORY(lcServiceAdmin, "quorvel.service_admin")
