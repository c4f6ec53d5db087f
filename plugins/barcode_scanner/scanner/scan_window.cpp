/*
 * Maps a scan window to an integer rectangle inside a frame's pixels. When a view size is given,
 * it first undoes the cover scaling; with no window it returns the whole frame.
 */
#include "plugins/barcode_scanner/scanner/scan_window.h"

#include "engine/texture_view.h"

namespace quorvel::plugins::barcode_scanner {

QRect frameWindow(const std::optional<ScanWindow> &window, const QSize &frameSize) {
    const QRect frame(QPoint(0, 0), frameSize);
    if (!window)
        return frame;
    QRectF inFrame = window->rect;
    if (!window->viewSize.isEmpty()) {
        // Undo the cover scaling of the view that draws the frames.
        const QRectF drawn = engine::coverRect(QSizeF(frameSize), window->viewSize);
        // An empty drawn area would divide by zero below, so the window maps to an empty
        // rectangle.
        if (drawn.isEmpty())
            return {};
        const qreal sx = frameSize.width() / drawn.width();
        const qreal sy = frameSize.height() / drawn.height();
        // Example: a 600×300 frame drawn at (-100, 0, 1200×600) gives sx = sy = 0.5, so the view
        // rect (100, 50, 200×100) becomes (100, 25, 100×50).
        inFrame = QRectF((inFrame.left() - drawn.left()) * sx, (inFrame.top() - drawn.top()) * sy,
                         inFrame.width() * sx, inFrame.height() * sy);
    }
    // Each edge to the nearest pixel boundary.
    const int left = qRound(inFrame.left());
    const int top = qRound(inFrame.top());
    const QRect rounded(left, top, qRound(inFrame.right()) - left, qRound(inFrame.bottom()) - top);
    // When rounding leaves zero width or height, the rectangle is invalid and an empty one is
    // returned; any part outside the frame is cut off.
    return rounded.isValid() ? rounded.intersected(frame) : QRect();
}

} // namespace quorvel::plugins::barcode_scanner
