#pragma once

#include <QWidget>

namespace quorvel::app {

// Reads a serial-number barcode through the camera. Pushed on the Navigator;
// pops with the accepted code as a QString, or with nothing when left.
class ScannerScreen : public QWidget {
    Q_OBJECT
public:
    explicit ScannerScreen(QWidget *parent = nullptr);
    ~ScannerScreen() override;
};

} // namespace quorvel::app
