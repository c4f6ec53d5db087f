#pragma once

#include "app/employee/scanner/scanner_overlay_painter.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace quorvel::engine {
class TextureView;
}

namespace quorvel::app {

class ScannerState;

// The scanner's overlay layer; it takes no input.
class ScannerOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ScannerOverlay(QWidget *parent = nullptr);
    void setPainter(const ScannerOverlayPainter &painter);
    const ScannerOverlayPainter &painter() const { return m_painter; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScannerOverlayPainter m_painter{QRectF(), QColor()};
};

// The body of the scanner, laid out from its own size, bottom to top: the
// camera picture (or the error view), the overlay, the hint, the zoom row
// and the note.
class ScannerBody : public QWidget {
    Q_OBJECT
public:
    ScannerBody(ScannerState *state, QWidget *parent = nullptr);

    void render();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLayers();
    QWidget *buildError();

    ScannerState *m_state;
    QWidget *m_camera = nullptr; // a TextureView, or black without textures
    engine::TextureView *m_textureView = nullptr;
    QWidget *m_errorView = nullptr;
    QLabel *m_errorDetails = nullptr;
    ScannerOverlay *m_overlay = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_zoomRow = nullptr;
    QSlider *m_zoom = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace quorvel::app
