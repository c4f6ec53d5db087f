#pragma once

class QWidget;

// The screens that the service entry form pushes, made in one place.
namespace quorvel::app {

class ApiService;

QWidget *createSerialScannerPage(ApiService &api); // closes with the accepted code (QString) or nothing
QWidget *createMyServicesPage(ApiService &api);

} // namespace quorvel::app
