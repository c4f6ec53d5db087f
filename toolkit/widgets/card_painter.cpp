#include "toolkit/widgets/card_painter.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel::toolkit {

namespace {

// As the surfaces' shadow: the blur and the drop grow with the elevation.
int blurRadius(qreal elevation) {
    return elevation > 0 ? int(std::ceil(elevation * 1.5 + 1)) : 0;
}

int dropOffset(qreal elevation) {
    return int(std::round(elevation * 0.5));
}

// Three box passes approximate a gaussian; only alpha matters for a shadow.
void blurAlpha(QImage &image, int radius) {
    if (radius <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    std::vector<int> line(std::size_t(std::max(w, h)));
    const auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            const auto at = [&](int i) -> QRgb & {
                return horizontal ? reinterpret_cast<QRgb *>(image.scanLine(o))[i]
                                  : reinterpret_cast<QRgb *>(image.scanLine(i))[o];
            };
            for (int i = 0; i < inner; ++i)
                line[std::size_t(i)] = qAlpha(at(i));
            const int window = 2 * radius + 1;
            int sum = 0;
            for (int i = 0; i <= radius && i < inner; ++i)
                sum += line[std::size_t(i)];
            for (int i = 0; i < inner; ++i) {
                at(i) = qRgba(0, 0, 0, sum / window);
                const int out = i - radius;
                const int in = i + radius + 1;
                sum -= (out >= 0) ? line[std::size_t(out)] : 0;
                sum += (in < inner) ? line[std::size_t(in)] : 0;
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

// The shadow of a small card whose corners and straight middle are those
// of every card of this radius: stretched as nine slices to any size.
struct ShadowSlices {
    QPixmap pixmap;
    int pad = 0;    // logical pixels of blur around the card
    int corner = 0; // logical pixels of the card's corner part
};

const ShadowSlices &shadowSlices(qreal radius, qreal elevation, const QColor &color, qreal dpr) {
    static QHash<QString, ShadowSlices> cache;
    const QString key = QStringLiteral("%1 %2 %3 %4").arg(radius).arg(elevation).arg(color.rgba()).arg(dpr);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;

    const int blur = blurRadius(elevation);
    ShadowSlices slices;
    slices.pad = blur * 2;
    slices.corner = int(std::ceil(radius)) + blur * 2;
    const int card = slices.corner * 2 + 1;
    const int side = card + slices.pad * 2;
    QImage image(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        QPainterPath path;
        path.addRoundedRect(QRectF(slices.pad, slices.pad, card, card), radius, radius);
        p.fillPath(path, Qt::black);
    }
    blurAlpha(image, int(std::ceil(blur * dpr / 2.0)));
    QImage tinted(image.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor c = color;
        c.setAlphaF(std::min(1.0f, c.alphaF() * 0.35f));
        p.fillRect(tinted.rect(), c);
    }
    slices.pixmap = QPixmap::fromImage(tinted);
    if (cache.size() > 32)
        cache.clear();
    return *cache.insert(key, slices);
}

} // namespace

QMargins cardShadowReach(qreal elevation) {
    const int reach = blurRadius(elevation) * 2;
    return QMargins(reach, reach, reach, reach + dropOffset(elevation));
}

void paintCardShadow(QPainter &painter, const QRect &card, qreal radius, qreal elevation,
                     const QColor &color) {
    if (elevation <= 0 || color.alpha() == 0 || card.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const ShadowSlices &slices = shadowSlices(radius, elevation, color, dpr);
    const int edge = slices.pad + slices.corner;
    const QRect target =
        card.adjusted(-slices.pad, -slices.pad, slices.pad, slices.pad).translated(0, dropOffset(elevation));
    // A card smaller than the two corners takes them shrunk.
    const int w = std::min(edge, target.width() / 2);
    const int h = std::min(edge, target.height() / 2);
    const QMargins targetMargins(w, h, w, h);
    const int sourceEdge = int(std::round(edge * dpr));
    qDrawBorderPixmap(&painter, target, targetMargins, slices.pixmap, slices.pixmap.rect(),
                      QMargins(sourceEdge, sourceEdge, sourceEdge, sourceEdge));
}

void paintCard(QPainter &painter, const QRectF &card, qreal radius, const QColor &fill, const QColor &border,
               qreal borderWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool bordered = border.isValid() && borderWidth > 0;
    const qreal inset = bordered ? borderWidth / 2 : 0;
    const QRectF shape = card.adjusted(inset, inset, -inset, -inset);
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
    const QRect r(box.left() + (box.width() - s) / 2, box.top() + (box.height() - s) / 2, s, s);
    painter.drawPixmap(r, glyphPixmap(glyph, color, s, dpr));
}

} // namespace quorvel::toolkit
