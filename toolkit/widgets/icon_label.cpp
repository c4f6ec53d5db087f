/*
 * Paints one icon-font glyph as a square pixmap centred in the widget, in a colour read from the
 * current theme at each paint, and repaints on every theme change.
 */
#include "toolkit/widgets/icon_label.h"

#include "toolkit/theme/theme_controller.h"

#include <QPainter>

namespace quorvel::toolkit {

IconLabel::IconLabel(char32_t glyph, int size, ThemeColor color, QWidget *parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_size(size)
    , m_color(std::move(color)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    onThemeChanged(this, [this](const ThemeData &) { update(); });
}

void IconLabel::setGlyph(char32_t glyph) {
    m_glyph = glyph;
    update();
}

void IconLabel::setGlyphSize(int size) {
    m_size = size;
    // sizeHint is the glyph size, so the layout must ask again.
    updateGeometry();
    update();
}

void IconLabel::setColor(ThemeColor color) {
    m_color = std::move(color);
    update();
}

QColor IconLabel::color() const {
    const ThemeData &t = currentTheme();
    // An empty ThemeColor falls back to the theme's icon colour.
    return m_color ? m_color(t) : t.iconColor;
}

void IconLabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // The square shrinks to fit a smaller widget: size 24 in a 30×20 widget draws 20 at (5, 0).
    const int s = std::min({m_size, width(), height()});
    const QRect r((width() - s) / 2, (height() - s) / 2, s, s);
    QColor c = color();
    if (!isEnabled())
        c = withOpacity(c, 0.38);
    p.drawPixmap(r, glyphPixmap(m_glyph, c, s, devicePixelRatioF()));
}

} // namespace quorvel::toolkit
