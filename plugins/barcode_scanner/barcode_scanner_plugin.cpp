/*
 * Registers the native half by passing the registrar on to the scanner's attach routine.
 */
#include "plugins/barcode_scanner/barcode_scanner_plugin.h"

#include "plugins/barcode_scanner/scanner/barcode_scanner_handler.h"

namespace quorvel::plugins {

void registerBarcodeScannerPlugin(engine::PluginRegistrar *registrar) {
    barcode_scanner::attachBarcodeScanner(registrar);
}

} // namespace quorvel::plugins
