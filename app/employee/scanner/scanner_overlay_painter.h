#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quorvel::app {

// Paints the scanner's overlay onto the body: a dark scrim with the scan
// window left open, the window's frame and a centre line.
class ScannerOverlayPainter {
public:
    static constexpr qreal kCornerRadius = 12;
    static constexpr qreal kFrameWidth = 3;

    ScannerOverlayPainter(QRectF scanWindow, QColor frameColor)
        : m_window(scanWindow)
        , m_frameColor(frameColor) {}

    const QRectF &scanWindow() const { return m_window; }
    const QColor &frameColor() const { return m_frameColor; }

    void paint(QPainter &painter, const QRectF &area) const;
    // Whether the overlay must be painted anew after `previous`.
    bool shouldRepaint(const ScannerOverlayPainter &previous) const;

private:
    QRectF m_window;
    QColor m_frameColor;
};

} // namespace quorvel::app
