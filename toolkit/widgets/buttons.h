#pragma once

#include "toolkit/theme/icons.h"

#include <QPushButton>
#include <QToolButton>

namespace quorvel::toolkit {

enum class ButtonVariant { Filled, Tonal, Elevated, Outlined, Text };

// Gives a push button one of the theme's button looks (style sheet property qvButton).
void setButtonVariant(QPushButton *button, ButtonVariant variant);

// A push button in a theme look, optionally with a leading glyph icon in the
// button's foreground colour.
QPushButton *makeButton(ButtonVariant variant, const QString &text, QWidget *parent = nullptr,
                        char32_t glyph = 0);

// A round icon-only button (40 x 40, glyph 24) with its accessible name and tooltip.
class IconButton : public QToolButton {
    Q_OBJECT
public:
    IconButton(char32_t glyph, const QString &accessibleName, QWidget *parent = nullptr);

    void setGlyph(char32_t glyph);
    char32_t glyph() const { return m_glyph; }
    // Default: the theme's icon button colour.
    void setGlyphColor(ThemeColor color);
    void setGlyphSize(int size);

private:
    void refresh();
    char32_t m_glyph;
    ThemeColor m_color;
    int m_glyphSize = 0;
};

} // namespace quorvel::toolkit
