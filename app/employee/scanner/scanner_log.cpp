/*
 * Defines the logging category for the scanner's debug messages.
 */
#include "app/employee/scanner/scanner_log.h"

Q_LOGGING_CATEGORY(lcScanner, "quorvel.scanner")
