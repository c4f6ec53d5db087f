#include "app/employee/scanner/scanner_screen.h"

namespace quorvel::app {

ScannerScreen::ScannerScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("scannerScreen"));
}

ScannerScreen::~ScannerScreen() = default;

} // namespace quorvel::app
