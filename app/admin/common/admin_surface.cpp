#include "app/admin/common/admin_surface.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/shadow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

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

void AdminCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintAdminCard(painter, rect(), m_radius);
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
