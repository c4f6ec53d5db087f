#include "app/admin/common/admin_surface.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"

#include <QPainter>

namespace quorvel::app::admin {

void paintAdminCard(QPainter &painter, const QRectF &rect, qreal radius) {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toolkit::withOpacity(t.colors.outlineVariant, t.isDark() ? 0.5 : 0.7), 1));
    painter.setBrush(t.colors.surface);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

AdminCard::AdminCard(QWidget *parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
}

void AdminCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintAdminCard(painter, rect());
}

} // namespace quorvel::app::admin
