/*
 * Draws a surface as a graphics effect, building the rounded outline path and blurring an alpha
 * image with repeated box passes. draw paints the source pixmap clipped to the antialiased outline
 * over a tinted, dropped shadow. Setters store their value and repaint; the two that change the
 * shadow's reach also update the bounding rect. shadowFor keeps one cached shadow image and
 * rebuilds it only when size, ratio, radius, elevation, colour or corners differ from the last
 * call.
 */
#include "toolkit/widgets/surface_effect.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel::toolkit {

QPainterPath surfacePath(const QRectF &rect, qreal radius, Corners corners) {
    QPainterPath path;
    // The radius is clamped to half the shorter side, e.g. 12 on a 100x20 rect becomes 10.
    // Corners::Top rounds only the top two corners and leaves the bottom square.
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

namespace {

// Three box passes approximate a gaussian; only alpha matters for a shadow.
void blurAlpha(QImage &image, int radius) {
    if (radius <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    // Each row or column's alpha is copied here first, because the pass writes its results back
    // into the same pixels.
    std::vector<int> line(std::size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto at = [&](int i) -> QRgb & {
                return horizontal ? reinterpret_cast<QRgb *>(image.scanLine(o))[i]
                                  : reinterpret_cast<QRgb *>(image.scanLine(i))[o];
            };
            for (int i = 0; i < inner; ++i)
                line[std::size_t(i)] = qAlpha(at(i));
            int sum = 0;
            const int window = 2 * radius + 1;
            // Pixels beyond the image count as transparent, so the blur fades out at the border.
            // The window is 2*radius+1 wide, e.g. 5 for radius 2.
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < inner) ? line[std::size_t(i)] : 0;
            for (int i = 0; i < inner; ++i) {
                const int a = sum / window;
                // Every pixel becomes black with the averaged alpha, which is valid premultiplied
                // ARGB.
                at(i) = qRgba(0, 0, 0, a);
                const int out = i - radius;
                const int in = i + radius + 1;
                sum -= (out >= 0 && out < inner) ? line[std::size_t(out)] : 0;
                sum += (in >= 0 && in < inner) ? line[std::size_t(in)] : 0;
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

} // namespace

SurfaceEffect::SurfaceEffect(QObject *parent)
    : QGraphicsEffect(parent) {}

void SurfaceEffect::setRadius(qreal radius) {
    m_radius = radius;
    updateBoundingRect();
    update();
}

void SurfaceEffect::setCorners(Corners corners) {
    m_corners = corners;
    update();
}

void SurfaceEffect::setElevation(qreal elevation) {
    m_elevation = std::max<qreal>(0, elevation);
    updateBoundingRect();
    update();
}

void SurfaceEffect::setShadowColor(const QColor &color) {
    m_shadowColor = color;
    update();
}

void SurfaceEffect::setClip(bool clip) {
    m_clip = clip;
    update();
}

int SurfaceEffect::blurRadius() const {
    // Elevation 4 gives ceil(4*1.5+1) = 7; zero gives 0.
    return m_elevation > 0 ? int(std::ceil(m_elevation * 1.5 + 1)) : 0;
}

int SurfaceEffect::shadowOffset() const {
    return int(std::round(m_elevation * 0.5));
}

QRectF SurfaceEffect::boundingRectFor(const QRectF &rect) const {
    const int b = blurRadius() * 2;
    const int dy = shadowOffset();
    // For elevation 4 the rect grows by 14 on the left, top and right, and by 16 at the bottom.
    return rect.adjusted(-b, -b, b, b + dy);
}

const QImage &SurfaceEffect::shadowFor(const QSize &deviceSize, qreal dpr) {
    const QString key = QStringLiteral("%1x%2@%3 r%4 e%5 c%6 k%7")
                            .arg(deviceSize.width())
                            .arg(deviceSize.height())
                            .arg(dpr)
                            .arg(m_radius)
                            .arg(m_elevation)
                            .arg(m_shadowColor.rgba())
                            .arg(int(m_corners));
    // The returned reference stays valid only until a call with a different key replaces m_shadow.
    if (key == m_shadowKey)
        return m_shadow;
    // Elevation 4 at ratio 2 gives a padding of 28 device pixels, and the box passes then use
    // radius 7.
    const int pad = int(std::ceil(blurRadius() * 2 * dpr));
    QImage image(deviceSize + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        const QRectF shape(pad / dpr, pad / dpr, deviceSize.width() / dpr, deviceSize.height() / dpr);
        p.fillPath(surfacePath(shape, m_radius, m_corners), Qt::black);
    }
    blurAlpha(image, int(std::ceil(blurRadius() * dpr / 2.0)));
    // Tint: the blurred alpha carries the shadow colour at a material-like strength.
    QImage tinted(image.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor c = m_shadowColor;
        // SourceIn keeps the blurred alpha and takes the colour at 35 % of its alpha, so an opaque
        // shadow colour peaks at alpha 0.35.
        c.setAlphaF(std::min(1.0f, c.alphaF() * 0.35f));
        p.fillRect(tinted.rect(), c);
    }
    tinted.setDevicePixelRatio(dpr);
    m_shadow = tinted;
    m_shadowKey = key;
    return m_shadow;
}

void SurfaceEffect::draw(QPainter *painter) {
    if (!m_clip && m_elevation <= 0) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    const qreal dpr = source.devicePixelRatio();
    const QSizeF logical = QSizeF(source.size()) / dpr;

    if (m_elevation > 0 && m_shadowColor.alpha() > 0) {
        const QImage &shadow = shadowFor(source.size(), dpr);
        // The padding is recovered in logical pixels from the width difference. The image is moved
        // up and left by it, then down by the drop.
        const qreal pad = (shadow.width() - source.width()) / 2.0 / dpr;
        painter->drawImage(QPointF(offset) - QPointF(pad, pad - shadowOffset()), shadow);
    }
    if (!m_clip) {
        painter->drawPixmap(offset, source);
        return;
    }
    // The outline is filled opaque, then SourceIn keeps the source only inside it, with a partly
    // transparent antialiased edge. The ratio set on clipped keeps it at logical size.
    QImage clipped(source.size(), QImage::Format_ARGB32_Premultiplied);
    clipped.setDevicePixelRatio(dpr);
    clipped.fill(Qt::transparent);
    {
        QPainter p(&clipped);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(surfacePath(QRectF(QPointF(0, 0), logical), m_radius, m_corners), Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.drawPixmap(0, 0, source);
    }
    painter->drawImage(offset, clipped);
}

} // namespace quorvel::toolkit
