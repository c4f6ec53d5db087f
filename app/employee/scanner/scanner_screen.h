#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace quorvel::toolkit {
class IconButton;
}

namespace quorvel::app {

class BarcodeScannerController;
class ScannerBody;
class ScannerState;

// Reads a serial-number barcode through the camera. Pushed on the Navigator;
// pops with the accepted code as a QString, or with nothing when left.
class ScannerScreen : public QWidget {
    Q_OBJECT
public:
    // The camera scanner of the platform.
    explicit ScannerScreen(QWidget *parent = nullptr);
    // A given scanner (the screen takes it over).
    explicit ScannerScreen(BarcodeScannerController *controller, QWidget *parent = nullptr);
    ~ScannerScreen() override;

    ScannerState *state() const { return m_state; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void render();
    void showMessage(const QString &text);
    void close(const QString &code);

    ScannerState *m_state;
    ScannerBody *m_body = nullptr;
    toolkit::IconButton *m_torchButton = nullptr;
    toolkit::IconButton *m_cameraButton = nullptr;
    bool m_opened = false;
};

} // namespace quorvel::app
