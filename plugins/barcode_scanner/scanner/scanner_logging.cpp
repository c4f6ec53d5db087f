/*
 * Defines the logging category used for the barcode scanner's messages.
 */
#include "plugins/barcode_scanner/scanner/scanner_logging.h"

Q_LOGGING_CATEGORY(lcBarcodeScanner, "quorvel.plugins.barcode_scanner")
