#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace quorvel::plugins::barcode_scanner {

// The part of the picture in which barcodes are looked for, as the
// application lays it out: a rectangle in the coordinates of the view that
// shows the frames scaled to cover it and centred. Without a view size the
// rectangle is taken in the frame's own pixels.
struct ScanWindow {
    QRectF rect;
    QSizeF viewSize;

    bool operator==(const ScanWindow &) const = default;
};

// The window in a frame's pixels, clipped to the frame; no window means the
// whole frame.
QRect frameWindow(const std::optional<ScanWindow> &window, const QSize &frameSize);

} // namespace quorvel::plugins::barcode_scanner
