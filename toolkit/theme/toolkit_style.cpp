/*
 * Implements the toolkit's proxy style over Fusion. It fixes the icon sizes, drops icons from
 * dialog buttons and etching from disabled text, and draws the focus ring in the theme's focusRing
 * colour, but only when focus arrived by keyboard. polish and unpolish attach and detach one
 * shared ReturnPresser filter on push-type buttons, and polish takes unnamed scroll areas off the
 * Tab chain. drawFocusRing and showsKeyboardFocus let custom-painted controls draw the same ring
 * under the same condition.
 */
#include "toolkit/theme/toolkit_style.h"

#include "toolkit/theme/theme_controller.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace quorvel::toolkit {

namespace {

// This is true for any QAbstractButton except check boxes and radio buttons. polish and unpolish
// both test it, so the filter is removed from the same kinds of widget it was added to.
bool pressesOnReturn(const QWidget *widget) {
    return qobject_cast<const QAbstractButton *>(widget) && !qobject_cast<const QCheckBox *>(widget) &&
           !qobject_cast<const QRadioButton *>(widget);
}

// Presses the focused button on Return or Enter (the keypad's too). A held
// key presses once: a repeat would send a form twice.
class ReturnPresser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Keypad Enter carries KeypadModifier, so that modifier is masked out. Any other modifier,
        // such as Ctrl+Return, lets the key through untouched.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || !button->hasFocus())
            return false;
        // An auto-repeat is still consumed by the return below, without a click, so a held key
        // presses once and no repeat reaches the button itself.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

// Fusion is created by name and handed to QProxyStyle as its base. The filter is parented to the
// style, so every polished button shares this one object.
ToolkitStyle::ToolkitStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_returnPresser(new ReturnPresser(this)) {
    setObjectName(QStringLiteral("quorvel-toolkit"));
}

void ToolkitStyle::polish(QWidget *widget) {
    QProxyStyle::polish(widget);
    if (pressesOnReturn(widget))
        widget->installEventFilter(m_returnPresser);
    // Only areas that accept Tab focus are changed. They keep click focus, and an area with an
    // accessible name keeps its Tab stop.
    if (auto *area = qobject_cast<QScrollArea *>(widget);
        area && area->accessibleName().isEmpty() && (area->focusPolicy() & Qt::TabFocus))
        area->setFocusPolicy(Qt::ClickFocus);
}

// The filter is removed before the base unpolish, the reverse of polish's order.
void ToolkitStyle::unpolish(QWidget *widget) {
    if (pressesOnReturn(widget))
        widget->removeEventFilter(m_returnPresser);
    QProxyStyle::unpolish(widget);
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
    // Without State_KeyboardFocusChange nothing is drawn, so focus that came by mouse shows no
    // ring.
    if (element == PE_FrameFocusRect) {
        if (!(option->state & State_KeyboardFocusChange))
            return;
        // Buttons get the ring round their whole shape, not round the label.
        QRectF rect = option->rect;
        qreal radius = 4;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            rect = button->rect();
            const QVariant r = button->property("qvRadius");
            // A qvRadius property sets the radius outright. Otherwise it is half the height capped
            // at 8: a 40 px button gets 8, a 12 px one gets 6. Widgets that are not buttons keep
            // the option rect and radius 4.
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
    // The 2 px pen is centred on the path, so an inset of 1 keeps the stroke inside rect. The
    // radius shrinks by 1 to stay concentric and is clamped at 0.
    const QRectF r = rect.adjusted(1, 1, -1, -1);
    painter->drawRoundedRect(r, std::max<qreal>(0, radius - 1), std::max<qreal>(0, radius - 1));
    painter->restore();
}

bool showsKeyboardFocus(const QWidget *widget) {
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace quorvel::toolkit
