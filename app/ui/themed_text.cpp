/*
 * Helpers that keep text colour and font tied to the current theme. Each registers a callback with
 * onThemeChanged that reapplies palette, font or style sheet from the theme it receives. The
 * ThemeColor factories at the end return such callbacks, each mapping a theme to one of its
 * colours.
 */
#include "app/ui/themed_text.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/text_style.h"
#include "toolkit/theme/theme_controller.h"

#include <QLabel>

namespace quorvel::app {

void setThemedTextColor(QWidget *widget, toolkit::ThemeColor color) {
    // The colour callback is moved into the lambda and evaluated again for every theme passed in,
    // so the text follows theme switches.
    toolkit::onThemeChanged(widget, [widget, color = std::move(color)](const toolkit::ThemeData &t) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, color(t));
        widget->setPalette(palette);
    });
}

QFont styledFont(const toolkit::ThemeData &theme, int pixelSize, QFont::Weight weight) {
    QFont font = toolkit::TextStyle{qreal(pixelSize), int(weight), 0, {}}.font(theme.fontFamily);
    // The pixel size is set explicitly after the font is built, so the size ends up in pixels
    // whatever unit TextStyle::font applies.
    font.setPixelSize(pixelSize);
    return font;
}

QLabel *makeStyledLabel(const QString &text, int pixelSize, QFont::Weight weight, toolkit::ThemeColor color,
                        QWidget *parent) {
    auto *label = new QLabel(text, parent);
    toolkit::onThemeChanged(label, [label, pixelSize, weight, color](const toolkit::ThemeData &t) {
        // Sizes are pixels; the theme's family, whatever the label inherited.
        label->setFont(styledFont(t, pixelSize, weight));
        // HexArgb keeps the colour's alpha in the style sheet, so a colour from onSurfaceAt stays
        // translucent; the transparent background lets the parent's surface show.
        label->setStyleSheet(u"color: " % color(t).name(QColor::HexArgb) % u"; background: transparent;");
    });
    return label;
}

toolkit::ThemeColor hintColor() {
    return [](const toolkit::ThemeData &t) {
        return t.colors.onSurfaceVariant;
    };
}

// Example: onSurfaceAt(0.6) gives white at 60 % in the dark theme, whose on-surface colour is
// white.
toolkit::ThemeColor onSurfaceAt(qreal opacity) {
    return [opacity](const toolkit::ThemeData &t) {
        return toolkit::withOpacity(t.colors.onSurface, opacity);
    };
}

} // namespace quorvel::app
