#include "toolkit/widgets/surface_shape.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace quorvel::toolkit {

QPainterPath surfacePath(const QRectF &rect, qreal radius, Corners corners) {
    QPainterPath path;
    const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
    if (corners == Corners::All) {
        path.addRoundedRect(rect, r, r);
        return path;
    }
    path.moveTo(rect.left(), rect.bottom());
    path.lineTo(rect.left(), rect.top() + r);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() - r, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.right(), rect.bottom());
    path.closeSubpath();
    return path;
}

QRegion surfaceRegion(const QRect &rect, qreal radius, Corners corners) {
    const qreal r = std::min({radius, rect.width() / 2.0, rect.height() / 2.0});
    if (r <= 0 || rect.isEmpty())
        return QRegion(rect);
    const int w = rect.width();
    const int h = rect.height();
    // How far row y's first pixel wholly inside the shape lies from the side:
    // the pixel's corner nearest to the outline's corner must be inside it.
    auto inset = [&](int y) {
        qreal dy = 0;
        if (y < r)
            dy = r - y;
        else if (corners == Corners::All && y + 1 > h - r)
            dy = y + 1 - (h - r);
        if (dy <= 0)
            return 0;
        const qreal dx = r - std::sqrt(std::max<qreal>(0, r * r - dy * dy));
        return int(std::ceil(dx - 1e-9));
    };
    // One band per run of rows with the same inset; sorted and disjoint, as setRects wants.
    QList<QRect> bands;
    int y = 0;
    while (y < h) {
        const int x = inset(y);
        int end = y + 1;
        while (end < h && inset(end) == x)
            ++end;
        if (w - 2 * x > 0)
            bands.append(QRect(rect.left() + x, rect.top() + y, w - 2 * x, end - y));
        y = end;
    }
    QRegion region;
    region.setRects(bands.constData(), int(bands.size()));
    return region;
}

} // namespace quorvel::toolkit
