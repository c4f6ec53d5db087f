/*
 * Builds the serial scanner page and the own-services page on the heap, each bound to the given
 * ApiService, for the service entry form to push.
 */
#include "app/employee/service_entry/service_entry_targets.h"

#include "app/employee/my_services/my_services_screen.h"
#include "app/employee/scanner/scanner_screen.h"

namespace quorvel::app {

QWidget *createSerialScannerPage(ApiService &api) {
    return new ScannerScreen(api);
}

QWidget *createMyServicesPage(ApiService &api) {
    return new MyServicesScreen(api);
}

} // namespace quorvel::app
