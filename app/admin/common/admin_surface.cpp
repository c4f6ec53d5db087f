#include "app/admin/common/admin_surface.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/shadow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

namespace quorvel::app::admin {

namespace {
// The list pages' cards lie low: a hint of a shadow beside the outline.
constexpr qreal kCardElevation = 1;
} // namespace

QMargins adminCardShadowMargins() {
    return toolkit::shadowMargins(kCardElevation);
}

void paintAdminCard(QPainter &painter, const QRectF &rect, qreal radius) {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    const QRectF body = rect.marginsRemoved(QMarginsF(adminCardShadowMargins()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor shadow = t.card.shadow.isValid() ? t.card.shadow : t.colors.shadow;
    toolkit::paintShadow(painter, body, radius, kCardElevation, shadow);
    painter.setPen(QPen(toolkit::withOpacity(t.colors.outlineVariant, t.isDark() ? 0.5 : 0.7), 1));
    painter.setBrush(t.colors.surface);
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

namespace {
// Where a card of `rect` shows nothing but its surface colour: the outline is
// a 1 px pen on the body's edge, and its corners bend within the radius (plus
// the pen) of each corner.
QRegion flatInside(const QRect &rect, qreal radius) {
    const QRect body = rect.marginsRemoved(adminCardShadowMargins());
    const int corner = int(std::ceil(radius)) + 2;
    QRegion flat(body.adjusted(1, corner, -1, -corner));
    flat += body.adjusted(corner, 1, -corner, -1);
    return flat;
}
} // namespace

void paintAdminCard(QPainter &painter, const QRect &rect, qreal radius, const QRegion &dirty) {
    const QColor surface = toolkit::currentTheme().colors.surface;
    const QRegion flat = flatInside(rect, radius);
    // Most repaints come from the content and lie in the card's flat inside,
    // where the opaque body hides the shadow: there the surface colour alone
    // gives the same pixels. A whole repaint paints the card at once.
    if (surface.alpha() != 255 || !dirty.intersects(flat) || QRegion(rect).subtracted(dirty).isEmpty()) {
        paintAdminCard(painter, QRectF(rect), radius);
        return;
    }
    for (const QRect &part : dirty.intersected(flat))
        painter.fillRect(part, surface);
    const QRegion rest = dirty.subtracted(flat);
    // What is left lies along the edges; each quarter is painted on its own,
    // so the clipped card's shadow and outline are drawn near one corner only.
    const QPoint middle = rect.center();
    const QPoint first = rect.topLeft();
    const QPoint last = rect.bottomRight();
    const QRect quarters[] = {QRect(first, middle),
                              QRect(QPoint(middle.x() + 1, first.y()), QPoint(last.x(), middle.y())),
                              QRect(QPoint(first.x(), middle.y() + 1), QPoint(middle.x(), last.y())),
                              QRect(middle + QPoint(1, 1), last)};
    for (const QRect &quarter : quarters) {
        const QRegion part = rest.intersected(quarter);
        if (part.isEmpty())
            continue;
        painter.save();
        painter.setClipRegion(part, Qt::IntersectClip);
        paintAdminCard(painter, QRectF(rect), radius);
        painter.restore();
    }
}

QSize pillSize(const QString &text, const QFont &font, QSize padding) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text) + 2 * padding.width(), metrics.height() + 2 * padding.height()};
}

void paintPill(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
               const QColor &color, qreal fillOpacity) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toolkit::withOpacity(color, fillOpacity));
    const qreal radius = rect.height() / 2.0;
    painter.drawRoundedRect(QRectF(rect), radius, radius);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, int(Qt::AlignCenter | Qt::TextSingleLine), text);
    painter.restore();
}

AdminCard::AdminCard(QWidget *parent, qreal radius)
    : QWidget(parent)
    , m_radius(radius) {
    setAttribute(Qt::WA_StyledBackground, false);
    setContentsMargins(adminCardShadowMargins());
}

void AdminCard::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    paintAdminCard(painter, rect(), m_radius, event->region());
}

void AdminCard::clipContent(QWidget *content) {
    if (m_clipped)
        m_clipped->removeEventFilter(this);
    m_clipped = content;
    if (content)
        content->installEventFilter(this);
    updateClip();
}

bool AdminCard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_clipped && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        updateClip();
    return QWidget::eventFilter(watched, event);
}

void AdminCard::updateClip() {
    if (!m_clipped)
        return;
    // Inside the outline, so the card's smooth edge stays in view around the content.
    const QRectF body =
        QRectF(rect()).marginsRemoved(QMarginsF(adminCardShadowMargins())).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(body, m_radius - 1, m_radius - 1);
    shape.translate(-QPointF(m_clipped->pos()));
    m_clipped->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

} // namespace quorvel::app::admin
