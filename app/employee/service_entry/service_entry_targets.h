#pragma once

class QWidget;

// The screens that the service entry form pushes, made in one place.
namespace quorvel::app {

QWidget *createSerialScannerPage(); // closes with the accepted code (QString) or nothing
QWidget *createMyServicesPage();

} // namespace quorvel::app
