#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

namespace quorvel::toolkit {

enum class Corners { All, Top };

// The rounded outline of a surface in `rect`.
QPainterPath surfacePath(const QRectF &rect, qreal radius, Corners corners);

// The pixels of `rect` that lie wholly inside that outline: a widget mask
// that clips children to the shape (the antialiased rim of partly covered
// pixels is painted beside it, see Surface).
QRegion surfaceRegion(const QRect &rect, qreal radius, Corners corners);

} // namespace quorvel::toolkit
