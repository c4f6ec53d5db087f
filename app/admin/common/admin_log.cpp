/*
 * Defines the logging category that the admin pages write their messages to.
 */
#include "app/admin/common/admin_log.h"

Q_LOGGING_CATEGORY(lcAdmin, "quorvel.app.admin")
