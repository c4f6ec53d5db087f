/*
 * Draws the scanner overlay: a translucent black scrim with a rounded hole at the scan window, the
 * window's frame in the frame colour, and a fainter centre line. The painter's state is saved and
 * restored around the drawing.
 */
#include "app/employee/scanner/scanner_overlay_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

namespace {
constexpr qreal kScrimOpacity = 0.75;
constexpr qreal kLineInset = 10;
} // namespace

void ScannerOverlayPainter::paint(QPainter &painter, const QRectF &area) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath window;
    window.addRoundedRect(m_window, kCornerRadius, kCornerRadius);
    QPainterPath scrim;
    // Odd-even fill leaves the window unfilled, since its points lie inside both the rectangle and
    // the rounded path.
    scrim.setFillRule(Qt::OddEvenFill);
    scrim.addRect(area);
    scrim.addPath(window);
    QColor black(Qt::black);
    black.setAlphaF(kScrimOpacity);
    painter.fillPath(scrim, black);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_frameColor, kFrameWidth));
    painter.drawPath(window);

    QColor line = m_frameColor;
    // Half the frame's alpha, so an opaque frame gives a line at 0.5. With 10 cut from each end, a
    // 320-wide window gets a 300-long line.
    line.setAlphaF(m_frameColor.alphaF() * 0.5);
    painter.setPen(QPen(line, 1));
    const qreal y = m_window.center().y();
    painter.drawLine(QPointF(m_window.left() + kLineInset, y), QPointF(m_window.right() - kLineInset, y));
    painter.restore();
}

bool ScannerOverlayPainter::shouldRepaint(const ScannerOverlayPainter &previous) const {
    return previous.m_window != m_window || previous.m_frameColor != m_frameColor;
}

} // namespace quorvel::app
