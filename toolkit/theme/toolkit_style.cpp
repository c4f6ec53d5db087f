#include "toolkit/theme/toolkit_style.h"

#include "toolkit/theme/theme_controller.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace quorvel::toolkit {

ToolkitStyle::ToolkitStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("quorvel-toolkit"));
}

int ToolkitStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const {
    switch (metric) {
    case PM_ButtonIconSize:
        return 18;
    case PM_ToolBarIconSize:
    case PM_LargeIconSize:
        return 24;
    case PM_SmallIconSize:
        return 18;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int ToolkitStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const {
    switch (hint) {
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_EtchDisabledText:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void ToolkitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const {
    if (element == PE_FrameFocusRect) {
        if (!(option->state & State_KeyboardFocusChange))
            return;
        // Buttons get the ring round their whole shape, not round the label.
        QRectF rect = option->rect;
        qreal radius = 4;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            rect = button->rect();
            const QVariant r = button->property("qvRadius");
            radius = r.isValid() ? r.toReal() : std::min<qreal>(rect.height() / 2, 8);
        }
        drawFocusRing(painter, rect, radius);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void drawFocusRing(QPainter *painter, const QRectF &rect, qreal radius) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(currentTheme().focusRing, 2);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const QRectF r = rect.adjusted(1, 1, -1, -1);
    painter->drawRoundedRect(r, std::max<qreal>(0, radius - 1), std::max<qreal>(0, radius - 1));
    painter->restore();
}

bool showsKeyboardFocus(const QWidget *widget) {
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace quorvel::toolkit
