/*
 * Implements two painted widgets for the employee screens. GlyphBadge is a fixed square with a
 * centred glyph over a primary-tinted disc or rounded box. TapSurface is a button that paints its
 * own rounded surface from theme colour callbacks, with press, hover and focus feedback, and
 * repaints when the theme changes. Its setters store the value and schedule a repaint.
 * passThroughClicks marks only the children that exist when it runs, so it must be called after
 * the content is built.
 */
#include "app/ui/self_service_parts.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/text_style.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/icon_label.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel::app {

GlyphBadge::GlyphBadge(char32_t glyph, int size, int glyphSize, qreal radius, qreal tint, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_tint(tint) {
    // The badge is square and fixed in size, so width() in paintEvent also equals its height.
    setFixedSize(size, size);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // No margins and centred alignment, so a glyphSize smaller than size leaves an even tinted
    // edge around the glyph.
    layout->addWidget(new toolkit::IconLabel(glyph, glyphSize, toolkit::colors::primary(), this), 0,
                      Qt::AlignCenter);
}

void GlyphBadge::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toolkit::withOpacity(toolkit::currentTheme().colors.primary, m_tint));
    // A negative radius means half the width, which gives a circle: a 40-pixel badge gets radius
    // 20.
    const qreal radius = m_radius < 0 ? width() / 2.0 : m_radius;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
}

TapSurface::TapSurface(QWidget *parent)
    : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The fill, border and tints are read from the current theme in paintEvent, so a theme change
    // only needs a repaint.
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { update(); });
}

void TapSurface::setFill(toolkit::ThemeColor fill) {
    m_fill = std::move(fill);
    update();
}

void TapSurface::setBorder(toolkit::ThemeColor border, qreal width) {
    m_border = std::move(border);
    m_borderWidth = width;
    update();
}

void TapSurface::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

void TapSurface::passThroughClicks() {
    // Children that are buttons, or that contain one, keep receiving clicks; every other
    // descendant lets mouse events fall through to the surface. findChildren searches recursively,
    // so nested labels are covered too.
    for (QWidget *child : findChildren<QWidget *>()) {
        if (!qobject_cast<QAbstractButton *>(child) && !child->findChild<QAbstractButton *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QSize TapSurface::sizeHint() const {
    // With content the size follows the layout; without a layout it falls back to 100 by 48.
    return layout() ? layout()->sizeHint() : QSize(100, 48);
}

QSize TapSurface::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize(0, 0);
}

void TapSurface::paintEvent(QPaintEvent *) {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With a border, the shape shrinks by half the pen width so the stroke, which is centred on
    // the path, stays inside the widget: a 2-pixel border insets 1 pixel. An empty fill callback
    // leaves the surface unfilled.
    const qreal inset = m_border ? m_borderWidth / 2 : 0;
    const QRectF shape = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(shape, m_radius, m_radius);
    if (m_fill)
        p.fillPath(path, m_fill(t));
    // Pressed takes precedence over hover; both tints are translucent overlays on top of the fill.
    if (isDown())
        p.fillPath(path, toolkit::withOpacity(t.colors.onSurface, 0.10));
    else if (underMouse())
        p.fillPath(path, toolkit::withOpacity(t.colors.onSurface, 0.04));
    if (m_border) {
        p.setPen(QPen(m_border(t), m_borderWidth));
        p.drawPath(path);
    }
    // The focus ring is drawn last, 1 pixel inside the full rect, whatever the border inset.
    if (hasFocus()) {
        p.setPen(QPen(t.colors.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), m_radius, m_radius);
    }
}

} // namespace quorvel::app
