/*
 * Defines the logging category for the permissions screen's debug messages.
 */
#include "app/settings/permissions_log.h"

Q_LOGGING_CATEGORY(lcPermissions, "quorvel.permissions")
