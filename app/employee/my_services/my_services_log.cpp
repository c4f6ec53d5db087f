/*
 * Defines the logging category that the own services code logs under.
 */
#include "app/employee/my_services/my_services_log.h"

Q_LOGGING_CATEGORY(lcMyServices, "quorvel.my_services")
