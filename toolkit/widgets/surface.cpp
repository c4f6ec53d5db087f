/*
 * Paints a filled, optionally bordered rounded shape and keeps two helpers in step with its
 * settings. The first is a widget mask of the shape's whole pixels when clipping. The second is an
 * Underlay that draws the shadow and the antialiased rim the mask cuts off. Every setter and theme
 * change goes through refresh, which rebuilds the mask before the underlay, because whether an
 * underlay is needed depends on the mask.
 */
#include "toolkit/widgets/surface.h"

#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/shadow.h"
#include "toolkit/widgets/underlay.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvel::toolkit {

Surface::Surface(QWidget *parent)
    : QFrame(parent)
    , m_color(colors::fixed(Qt::transparent))
    , m_shadow([](const ThemeData &t) { return t.colors.shadow; }) {
    onThemeChanged(this, [this](const ThemeData &) { refresh(); });
}

Surface::~Surface() {
    // m_underlay is a QPointer, so if the underlay is already gone this deletes null and does
    // nothing.
    delete m_underlay;
}

void Surface::setColor(ThemeColor color) {
    m_color = std::move(color);
    refresh();
}

void Surface::setColor(const QColor &color) {
    setColor(colors::fixed(color));
}

void Surface::setBorder(ThemeColor color, qreal width) {
    m_border = std::move(color);
    m_borderWidth = width;
    refresh();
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
    m_elevation = std::max<qreal>(0, elevation);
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
    updateMask();
    updateUnderlay();
    update();
}

void Surface::updateMask() {
    // A window would become a shaped window: only children are clipped.
    if (m_clip && m_radius > 0 && !isWindow())
        setMask(surfaceRegion(rect(), m_radius, m_corners));
    else if (!mask().isEmpty())
        clearMask();
}

void Surface::updateUnderlay() {
    // An underlay is needed for a visible shadow, or for the rim when a mask is set. With neither,
    // it is deleted and the QPointer becomes null.
    const bool shadow = m_elevation > 0 && m_shadow && m_shadow(currentTheme()).alpha() > 0;
    const bool rim = !mask().isEmpty();
    if (!shadow && !rim) {
        delete m_underlay;
        return;
    }
    // An underlay that only draws the rim needs no room beyond the surface's rect.
    const QMargins margins = shadow ? shadowMargins(m_elevation) : QMargins();
    if (!m_underlay) {
        m_underlay =
            new Underlay(this, margins, [this](QPainter &p, const QRectF &rect) { paintUnderlay(p, rect); });
    } else {
        m_underlay->setMargins(margins);
    }
}

bool Surface::event(QEvent *event) {
    const bool handled = QFrame::event(event);
    // A resize changes only the mask's shape. A parent change can make the widget a window or a
    // child, which decides whether it gets a mask.
    if (event->type() == QEvent::Resize)
        updateMask();
    else if (event->type() == QEvent::ParentChange)
        refresh(); // a window gets no mask; a child does
    return handled;
}

void Surface::paintBody(QPainter &p, const QRectF &rect) const {
    const ThemeData &theme = currentTheme();
    // Insetting by half the border width keeps the stroke, which is centred on the path, inside
    // rect.
    const qreal inset = m_border ? m_borderWidth / 2 : 0;
    const QPainterPath path = surfacePath(rect.adjusted(inset, inset, -inset, -inset), m_radius, m_corners);
    p.fillPath(path, m_color(theme));
    if (m_border && m_borderWidth > 0) {
        p.setPen(QPen(m_border(theme), m_borderWidth));
        p.drawPath(path);
    }
}

void Surface::paintUnderlay(QPainter &p, const QRectF &rect) const {
    if (m_elevation > 0 && m_shadow)
        paintShadow(p, rect, m_radius, m_elevation, m_shadow(currentTheme()), m_corners);
    const QRegion inner = mask();
    if (inner.isEmpty())
        return;
    // The edge pixels that the mask leaves out, antialiased as the body's own edge.
    const QPoint at = rect.topLeft().toPoint();
    // Only pixels of the surface's rect that lie outside the mask are painted, so the rim does not
    // overpaint the body's interior.
    p.setClipRegion(QRegion(QRect(at, size())) - inner.translated(at));
    paintBody(p, rect);
}

void Surface::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBody(p, QRectF(rect()));
}

} // namespace quorvel::toolkit
