#include "toolkit/widgets/shadow.h"

#include "toolkit/widgets/blur.h"

#include <QCache>
#include <QCoreApplication>
#include <QHashFunctions>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace quorvel::toolkit {

namespace {

// Material shadows are faint: the colour counts with this share of its alpha.
constexpr qreal kStrength = 0.35;
// Pixmaps the cache may hold, in KiB.
constexpr int kCacheKiB = 16 * 1024;

// The blur's reach grows with the elevation; the shadow drops by half of it.
int blurExtent(qreal elevation) {
    return elevation > 0 ? int(std::ceil(elevation * 1.5 + 1)) : 0;
}

int dropOf(qreal elevation) {
    return int(std::round(elevation * 0.5));
}

// Sizes in device pixels: the margin around the outline, the box radius of
// the three blur passes, and the corner slice (margin, radius and the blur's
// reach), beyond which the shadow is the same along each edge.
struct Geometry {
    int pad = 0;
    int box = 0;
    qreal radius = 0; // of the outline
    int corner = 0;
};

Geometry geometryFor(qreal radius, qreal elevation, qreal dpr) {
    Geometry g;
    const int extent = blurExtent(elevation);
    g.pad = int(std::ceil(extent * 2 * dpr));
    g.box = int(std::ceil(extent * dpr / 2.0));
    g.radius = radius * dpr;
    g.corner = g.pad + int(std::ceil(g.radius)) + 3 * g.box;
    return g;
}

struct Key {
    int elevation; // hundredths
    int radius;    // hundredths
    QRgb color;
    int dpr; // hundredths
    Corners corners;
    QSize outline; // device pixels; empty for a nine-slice pixmap

    bool operator==(const Key &other) const = default;
};

size_t qHash(const Key &key, size_t seed = 0) {
    return qHashMulti(seed, key.elevation, key.radius, key.color, key.dpr, int(key.corners),
                      key.outline.width(), key.outline.height());
}

struct Shadow {
    QPixmap pixmap;
    QColor centre; // the colour inside the outline, away from its edges
};

QCache<Key, Shadow> &cache() {
    static QCache<Key, Shadow> shadows(kCacheKiB);
    static const bool cleanup = [] {
        // Pixmaps go before the application does.
        qAddPostRoutine([] { cache().clear(); });
        return true;
    }();
    Q_UNUSED(cleanup);
    return shadows;
}

// The outline of `size` device pixels, blurred, in the colour at its strength.
Shadow render(const Geometry &g, const QSizeF &size, const QColor &color, Corners corners, qreal dpr) {
    const QSize image(int(std::ceil(size.width())) + 2 * g.pad, int(std::ceil(size.height())) + 2 * g.pad);
    QImage alpha(image, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(surfacePath(QRectF(QPointF(g.pad, g.pad), size), g.radius, corners), Qt::black);
    }
    boxBlur(alpha, g.box, BlurEdge::Transparent);

    const int strength = qRound(std::min<qreal>(1, color.alphaF() * kStrength) * 255);
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    QImage tinted(image, QImage::Format_ARGB32_Premultiplied);
    uchar *bits = tinted.bits();
    for (int y = 0; y < image.height(); ++y) {
        const uchar *in = alpha.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(bits + y * tinted.bytesPerLine());
        for (int x = 0; x < image.width(); ++x) {
            const int a = (strength * in[x] + 127) / 255;
            out[x] = qRgba((red * a + 127) / 255, (green * a + 127) / 255, (blue * a + 127) / 255, a);
        }
    }
    Shadow shadow;
    const QPoint inside(std::min(g.corner, image.width() / 2), std::min(g.corner, image.height() / 2));
    shadow.centre = tinted.pixelColor(inside);
    tinted.setDevicePixelRatio(dpr);
    shadow.pixmap = QPixmap::fromImage(std::move(tinted));
    return shadow;
}

const Shadow *cached(const Key &key, const Geometry &g, const QSizeF &size, const QColor &color,
                     Corners corners, qreal dpr) {
    QCache<Key, Shadow> &shadows = cache();
    if (const Shadow *hit = shadows.object(key))
        return hit;
    auto *made = new Shadow(render(g, size, color, corners, dpr));
    const QSize pixels = made->pixmap.size();
    const qsizetype cost = std::max<qsizetype>(1, qsizetype(pixels.width()) * pixels.height() * 4 / 1024);
    if (!shadows.insert(key, made, cost))
        return nullptr; // larger than the whole cache
    return shadows.object(key);
}

qreal snap(qreal value, qreal dpr) {
    return std::round(value * dpr) / dpr;
}

} // namespace

QMargins shadowMargins(qreal elevation) {
    const int reach = 2 * blurExtent(elevation);
    const int drop = dropOf(elevation);
    return QMargins(reach, std::max(0, reach - drop), reach, reach + drop);
}

void paintShadow(QPainter &painter, const QRectF &rect, qreal radius, qreal elevation, const QColor &color,
                 Corners corners) {
    if (elevation <= 0 || color.alpha() == 0 || rect.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    const Geometry g = geometryFor(r, elevation, dpr);
    const qreal pad = g.pad / dpr;
    const QRectF outer = rect.adjusted(-pad, -pad, pad, pad).translated(0, dropOf(elevation));
    Key key{qRound(elevation * 100), qRound(r * 100), color.rgba(), qRound(dpr * 100), corners, QSize()};

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal corner = g.corner / dpr;
    const bool sliced = outer.width() * dpr >= 2 * g.corner + 1 && outer.height() * dpr >= 2 * g.corner + 1;
    if (!sliced) {
        // Too small for the slices: the shadow of this very size.
        const QSizeF size = rect.size() * dpr;
        key.outline = QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        if (const Shadow *shadow = cached(key, g, size, color, corners, dpr))
            painter.drawPixmap(QPointF(snap(outer.left(), dpr), snap(outer.top(), dpr)), shadow->pixmap);
        painter.restore();
        return;
    }
    const qreal side = 2 * (g.corner - g.pad) + 1;
    const Shadow *shadow = cached(key, g, QSizeF(side, side), color, corners, dpr);
    if (!shadow) {
        painter.restore();
        return;
    }
    // Edges snapped to device pixels, so that neighbouring slices meet without a seam.
    const qreal xs[] = {snap(outer.left(), dpr), snap(outer.left() + corner, dpr),
                        snap(outer.right() - corner, dpr), snap(outer.right(), dpr)};
    const qreal ys[] = {snap(outer.top(), dpr), snap(outer.top() + corner, dpr),
                        snap(outer.bottom() - corner, dpr), snap(outer.bottom(), dpr)};
    const qreal edge = g.corner;
    const qreal end = 2 * g.corner + 1;
    const qreal sources[] = {0, edge, edge + 1, end};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF target(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
            if (target.isEmpty())
                continue;
            if (row == 1 && column == 1) {
                painter.fillRect(target, shadow->centre);
                continue;
            }
            const QRectF source(QPointF(sources[column], sources[row]),
                                QPointF(sources[column + 1], sources[row + 1]));
            painter.drawPixmap(target, shadow->pixmap, source);
        }
    }
    painter.restore();
}

int cachedShadowCount() {
    return int(cache().count());
}

} // namespace quorvel::toolkit
