/*
 * Painting and measuring helpers for cards drawn by delegates: shadows go through the shadow
 * module, cards are antialiased rounded paths, and a chip is a card tinted from one colour with
 * centred text. The measuring helpers size text and share heights as labels and column layouts
 * would, so painted cards match the widgets they stand for.
 */
#include "toolkit/widgets/card_painter.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/shadow.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel::toolkit {

QMargins cardShadowReach(qreal elevation) {
    return shadowMargins(elevation);
}

void paintCardShadow(QPainter &painter, const QRect &card, qreal radius, qreal elevation,
                     const QColor &color) {
    // A flat card, a fully transparent colour or an empty rect paints nothing.
    if (elevation <= 0 || color.alpha() == 0 || card.isEmpty())
        return;
    paintShadow(painter, QRectF(card), radius, elevation, color);
}

void paintCard(QPainter &painter, const QRectF &card, qreal radius, const QColor &fill, const QColor &border,
               qreal borderWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool bordered = border.isValid() && borderWidth > 0;
    // The pen straddles the path, so insetting by half the border width keeps the whole stroke
    // inside the card.
    const qreal inset = bordered ? borderWidth / 2 : 0;
    const QRectF shape = card.adjusted(inset, inset, -inset, -inset);
    // The radius is capped at half the shorter side: a 40×20 shape with radius 16 gets 10, giving
    // round ends.
    const qreal r = std::min({radius, shape.width() / 2, shape.height() / 2});
    QPainterPath path;
    path.addRoundedRect(shape, r, r);
    if (fill.isValid())
        painter.fillPath(path, fill);
    if (bordered) {
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}

void paintTintedChip(QPainter &painter, const QRect &chip, const QString &text, const QFont &font,
                     const QColor &color) {
    // Half the height as the radius gives fully round ends, and the text is drawn over the tinted
    // fill and border.
    const qreal radius = chip.height() / 2.0;
    paintCard(painter, QRectF(chip), radius, withOpacity(color, 0.10), withOpacity(color, 0.20), 1);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(chip, Qt::AlignCenter, text);
    painter.restore();
}

QSize labelTextSize(const QFont &font, const QString &text, int wrapWidth) {
    const QFontMetrics metrics(font);
    if (wrapWidth < 0)
        return metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).size();
    return metrics.boundingRect(QRect(0, 0, wrapWidth, 2000), Qt::AlignLeft | Qt::TextWordWrap, text).size();
}

QList<int> shareHeight(int height, int gap, const QList<int> &hints) {
    // As the layout engine: a fixed-point share each (the rounding error
    // passed on to the next); an item short of its hint takes the hint, and
    // the others share the rest.
    const qsizetype count = hints.size();
    QList<int> sizes(count, 0);
    QList<bool> done(count, false);
    int left = height - gap * int(std::max<qsizetype>(0, count - 1));
    qsizetype open = count;
    while (open > 0) {
        // Shares are counted in 1/256 pixel, each rounded and its remainder carried to the next:
        // 100 minus two gaps of 10 leaves 80, which three items share as 27, 26 and 27, summing to
        // exactly 80.
        const qint64 space = qint64(left) * 256;
        qint64 carried = 0;
        bool short_ = false;
        for (qsizetype i = 0; i < count; ++i) {
            if (done[i])
                continue;
            carried += space / open;
            const int w = int(carried % 256 < 128 ? carried / 256 : carried / 256 + 1);
            carried -= qint64(w) * 256;
            sizes[i] = w;
            short_ = short_ || w < hints[i];
        }
        if (!short_)
            break;
        // Items short of their hint are fixed at it and leave the pool, and the rest share what is
        // left: a hint of 40 on the middle item gives 20, 40 and 20. Each repeat fixes at least
        // one item, so the loop ends.
        for (qsizetype i = 0; i < count; ++i) {
            if (!done[i] && sizes[i] < hints[i]) {
                sizes[i] = hints[i];
                done[i] = true;
                left -= hints[i];
                --open;
            }
        }
    }
    return sizes;
}

void paintGlyph(QPainter &painter, const QRect &box, char32_t glyph, const QColor &color, int size) {
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int s = std::min({size, box.width(), box.height()});
    // The glyph is capped by the box and centred in it: a 24 px glyph in a 30 px box starts 3 px
    // in.
    const QRect r(box.left() + (box.width() - s) / 2, box.top() + (box.height() - s) / 2, s, s);
    painter.drawPixmap(r, glyphPixmap(glyph, color, s, dpr));
}

} // namespace quorvel::toolkit
