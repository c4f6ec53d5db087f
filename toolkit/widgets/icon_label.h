#pragma once

#include "toolkit/theme/icons.h"

#include <QWidget>

namespace quorvel::toolkit {

// A glyph of the icon font shown at a size and in a colour that follows the
// theme. Decorative by default; give it an accessible name when it carries
// meaning of its own.
class IconLabel : public QWidget {
    Q_OBJECT
public:
    IconLabel(char32_t glyph, int size = 24, ThemeColor color = {}, QWidget *parent = nullptr);

    void setGlyph(char32_t glyph);
    char32_t glyph() const { return m_glyph; }
    void setGlyphSize(int size);
    void setColor(ThemeColor color);
    QColor color() const;

    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_glyph;
    int m_size;
    ThemeColor m_color;
};

} // namespace quorvel::toolkit
