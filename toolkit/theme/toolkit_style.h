#pragma once

#include <QProxyStyle>

namespace quorvel::toolkit {

// Fusion with the toolkit's metrics and a themed focus ring drawn only after
// keyboard navigation, as Fusion does. It also holds the keyboard rules every
// screen shares, applied to each widget as it is polished:
// - Return and Enter press a focused button as Space does (Qt's push buttons
//   take them only as a dialog's default button); check boxes and radio
//   buttons keep Space alone;
// - a scroll area without an accessible name takes no Tab stop: it holds
//   controls of its own, and an unnamed stop reads as an empty panel.
class ToolkitStyle : public QProxyStyle {
    Q_OBJECT
public:
    ToolkitStyle();

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    QObject *m_returnPresser = nullptr; // the key filter of the buttons
};

// Draws the toolkit's focus ring inside `rect`; custom-painted controls call
// it when they have keyboard focus.
void drawFocusRing(QPainter *painter, const QRectF &rect, qreal radius);
// Whether `widget` has the focus and its window was last reached by keyboard.
bool showsKeyboardFocus(const QWidget *widget);

} // namespace quorvel::toolkit
