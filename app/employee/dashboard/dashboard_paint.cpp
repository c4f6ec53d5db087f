/*
 * Painting helpers for the dashboard's custom-drawn parts. One draws a soft shadow from stacked
 * translucent rounded rectangles; the other builds a font from the current theme's family.
 */
#include "app/employee/dashboard/dashboard_paint.h"

#include "toolkit/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel::app {

void paintSoftShadow(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color, qreal spread,
                     qreal dropY) {
    constexpr int kLayers = 6;
    painter.save();
    painter.setPen(Qt::NoPen);
    // Layers are drawn from widest to narrowest, each with a sixth of the colour's alpha. The
    // centre, covered by all six, is darkest, and the edges fade out.
    for (int i = kLayers; i >= 1; --i) {
        // With spread 10, the widest layer grows 5 px to each side, 2.5 px at the top and 5 px at
        // the bottom, then shifts down by the full dropY.
        const qreal grow = spread * i / kLayers;
        QColor layer = color;
        layer.setAlphaF(color.alphaF() / kLayers);
        QPainterPath path;
        // The top edge grows by only a quarter of grow while the bottom grows by half plus the
        // drop, so the shadow sits mostly below the rectangle.
        path.addRoundedRect(rect.adjusted(-grow / 2, -grow / 4 + dropY * i / kLayers, grow / 2,
                                          grow / 2 + dropY * i / kLayers),
                            radius + grow / 2, radius + grow / 2);
        painter.fillPath(path, layer);
    }
    painter.restore();
}

QFont dashboardFont(qreal pixels, int weight, qreal letterSpacing) {
    QFont font;
    const QString family = toolkit::currentTheme().fontFamily;
    if (!family.isEmpty())
        font.setFamily(family);
    // The size is truncated to whole pixels and kept at least 1: 0.5 gives 1.
    font.setPixelSize(std::max(1, int(pixels)));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

} // namespace quorvel::app
