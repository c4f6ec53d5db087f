#include "app/admin/common/admin_surface.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/shadow.h"

#include <QFontMetrics>
#include <QPainter>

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

AdminCard::AdminCard(QWidget *parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
    setContentsMargins(adminCardShadowMargins());
}

void AdminCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintAdminCard(painter, rect());
}

} // namespace quorvel::app::admin
