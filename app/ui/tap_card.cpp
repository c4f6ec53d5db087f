/*
 * Implements the tap card's look as a free painter function and a push button that uses it.
 * TapCard passes its state (down, hovered, focused) to paintTapCard on each paint and takes its
 * size from the layout the caller installs. Any other widget can paint the same card by calling
 * paintTapCard with its own rect and states.
 */
#include "app/ui/tap_card.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"

#include <QLayout>
#include <QPainter>

namespace quorvel::app {

void paintTapCard(QPainter &painter, const QRect &rect, bool pressed, bool hovered, bool focused) {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = t.colors.surfaceContainerLow;
    // Pressed is checked before hovered, so a pressed card under the mouse gets only the 10 %
    // tint.
    if (pressed)
        fill = toolkit::blend(fill, toolkit::withOpacity(t.colors.onSurface, 0.10));
    else if (hovered)
        fill = toolkit::blend(fill, toolkit::withOpacity(t.colors.onSurface, 0.04));
    painter.setPen(QPen(t.colors.outlineVariant, 1));
    painter.setBrush(fill);
    // The half-pixel inset keeps the 1-pixel border whole inside the widget instead of half of it
    // outside.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    if (focused) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(toolkit::withOpacity(t.colors.primary, 0.6), 2));
        painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 16, 16);
    }
}

TapCard::TapCard(const QString &accessibleName, QWidget *parent)
    : QPushButton(parent) {
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // WA_Hover makes entering and leaving the card repaint it, so the hover tint follows the
    // mouse.
    setAttribute(Qt::WA_Hover);
}

QSize TapCard::sizeHint() const {
    // Falls back to the push button's own hint while no layout has been installed.
    return layout() ? layout()->sizeHint() : QPushButton::sizeHint();
}

QSize TapCard::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint();
}

void TapCard::paintEvent(QPaintEvent *) {
    QPainter p(this);
    paintTapCard(p, rect(), isDown(), underMouse(), hasFocus());
}

} // namespace quorvel::app
