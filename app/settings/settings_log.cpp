/*
 * Defines the logging category for the settings code's messages.
 */
#include "app/settings/settings_log.h"

Q_LOGGING_CATEGORY(lcSettings, "quorvel.settings")
