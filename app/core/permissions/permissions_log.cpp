/*
 * Defines the logging category for permission messages, named "quorvel.permissions".
 */
#include "app/core/permissions/permissions_log.h"

Q_LOGGING_CATEGORY(lcPermissions, "quorvel.permissions")
