#include "toolkit/widgets/surface.h"

#include "toolkit/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel::toolkit {

Surface::Surface(QWidget *parent)
    : QFrame(parent)
    , m_color(colors::fixed(Qt::transparent))
    , m_shadow([](const ThemeData &t) { return t.colors.shadow; })
    , m_effect(new SurfaceEffect(this)) {
    setGraphicsEffect(m_effect);
    setAttribute(Qt::WA_TranslucentBackground, false);
    onThemeChanged(this, [this](const ThemeData &) { refresh(); });
}

void Surface::setColor(ThemeColor color) {
    m_color = std::move(color);
    update();
}

void Surface::setColor(const QColor &color) {
    setColor(colors::fixed(color));
}

void Surface::setBorder(ThemeColor color, qreal width) {
    m_border = std::move(color);
    m_borderWidth = width;
    update();
}

void Surface::setRadius(qreal radius) {
    m_radius = radius;
    refresh();
}

void Surface::setCorners(Corners corners) {
    m_corners = corners;
    refresh();
}

void Surface::setElevation(qreal elevation) {
    m_elevation = elevation;
    refresh();
}

void Surface::setShadowColor(ThemeColor color) {
    m_shadow = std::move(color);
    refresh();
}

void Surface::setClip(bool clip) {
    m_clip = clip;
    refresh();
}

QColor Surface::color() const {
    return m_color(currentTheme());
}

void Surface::refresh() {
    m_effect->setRadius(m_radius);
    m_effect->setCorners(m_corners);
    m_effect->setElevation(m_elevation);
    m_effect->setShadowColor(m_shadow(currentTheme()));
    m_effect->setClip(m_clip);
    update();
}

void Surface::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeData &theme = currentTheme();
    const qreal inset = m_border ? m_borderWidth / 2 : 0;
    const QPainterPath path =
        surfacePath(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_corners);
    p.fillPath(path, m_color(theme));
    if (m_border && m_borderWidth > 0) {
        p.setPen(QPen(m_border(theme), m_borderWidth));
        p.drawPath(path);
    }
}

} // namespace quorvel::toolkit
