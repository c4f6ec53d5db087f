#pragma once

#include "app/ui/themed_text.h"
#include "toolkit/theme/icons.h"

#include <QAbstractButton>

// Parts that the employee's absence and payslip screens share.
namespace quorvel::app {

// A glyph in the primary colour centred on a disc (radius < 0) or a rounded
// box tinted with the primary colour at `tint`.
class GlyphBadge : public QWidget {
    Q_OBJECT
public:
    GlyphBadge(char32_t glyph, int size, int glyphSize, qreal radius, qreal tint, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    qreal m_tint;
};

// A rounded area that is tappable as a whole: a button underneath (Tab, Space
// and Enter, read by screen readers with its accessible name), painted as a
// filled, bordered surface with the press and hover tints. The caller lays out
// its content in the widget's own layout and calls passThroughClicks() after.
class TapSurface : public QAbstractButton {
    Q_OBJECT
public:
    explicit TapSurface(QWidget *parent = nullptr);

    void setFill(toolkit::ThemeColor fill);
    void setBorder(toolkit::ThemeColor border, qreal width = 1);
    void setRadius(qreal radius);
    // Lets clicks on the content reach the surface (buttons inside excepted).
    void passThroughClicks();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    toolkit::ThemeColor m_fill;
    toolkit::ThemeColor m_border;
    qreal m_borderWidth = 1;
    qreal m_radius = 16;
};

} // namespace quorvel::app
