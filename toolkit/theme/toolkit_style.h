#pragma once

#include <QProxyStyle>

namespace quorvel::toolkit {

// Fusion with the toolkit's metrics and a themed focus ring drawn only after
// keyboard navigation, as Fusion does.
class ToolkitStyle : public QProxyStyle {
    Q_OBJECT
public:
    ToolkitStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// Draws the toolkit's focus ring inside `rect`; custom-painted controls call
// it when they have keyboard focus.
void drawFocusRing(QPainter *painter, const QRectF &rect, qreal radius);
// Whether `widget` has the focus and its window was last reached by keyboard.
bool showsKeyboardFocus(const QWidget *widget);

} // namespace quorvel::toolkit
