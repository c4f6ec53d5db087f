#include "app/employee/service_entry/service_entry_targets.h"

#include "app/core/shells/placeholder_screen.h"
#include "toolkit/theme/icons.h"

namespace quorvel::app {

// Temporary pages until the scanner and the own services list are on main.
QWidget *createSerialScannerPage() {
    return new PlaceholderScreen(QStringLiteral("Scanner"), toolkit::glyphs::qrCodeScanner);
}

QWidget *createMyServicesPage() {
    return new PlaceholderScreen(QStringLiteral("Meine Services"), toolkit::glyphs::viewList);
}

} // namespace quorvel::app
