/*
 * NavigationDestinationButton is a checkable button that paints one destination as an indicator,
 * an icon glyph and an optional label, sized and placed according to its Layout. The owner decides
 * which button is checked and supplies its Look. createDestinationButtons creates the buttons,
 * turns each click into select(index), and answers the moveFocus signal emitted by keyPressEvent
 * by focusing the neighbouring button. sizeHint and paintEvent branch on the same three layouts,
 * so both must change together.
 */
#include "toolkit/widgets/navigation_destination.h"

#include "toolkit/theme/icons.h"
#include "toolkit/theme/toolkit_style.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace quorvel::toolkit {

NavigationDestinationButton::NavigationDestinationButton(const NavigationDestination &destination,
                                                         Layout layout, QWidget *parent)
    : QAbstractButton(parent)
    , m_destination(destination)
    , m_layout(layout) {
    setText(destination.label);
    setAccessibleName(destination.label);
    // Only the collapsed rail gets a tooltip, because it is the one layout that never draws the
    // label.
    setToolTip(layout == Layout::Rail ? destination.label : QString());
    setCheckable(true);
    // Exclusivity comes from the owner, which checks only the selected index in its applyLook.
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QList<NavigationDestinationButton *>
createDestinationButtons(QWidget *owner, const QList<NavigationDestination> &destinations,
                         NavigationDestinationButton::Layout layout, const QString &objectNamePrefix,
                         const std::function<void(int)> &select) {
    QList<NavigationDestinationButton *> buttons;
    for (int i = 0; i < destinations.size(); ++i) {
        auto *button = new NavigationDestinationButton(destinations[i], layout, owner);
        button->setObjectName(objectNamePrefix + QString::number(i));
        // i is captured by value, so each button reports its own index. select is copied into the
        // lambda, so it outlives the caller's std::function.
        QObject::connect(button, &QAbstractButton::clicked, owner, [select, i]() { select(i); });
        button->show();
        buttons.append(button);
    }
    for (int i = 0; i < buttons.size(); ++i) {
        // Each lambda holds a copy of the complete pointer list. value() returns null past either
        // end, so arrow keys stop at the first and last button instead of wrapping.
        QObject::connect(buttons[i], &NavigationDestinationButton::moveFocus, owner, [buttons, i](int delta) {
            if (auto *next = buttons.value(i + delta))
                next->setFocus(Qt::TabFocusReason);
        });
    }
    return buttons;
}

void NavigationDestinationButton::setLook(const Look &look) {
    m_look = look;
    updateGeometry();
    update();
}

void NavigationDestinationButton::setLayoutMode(Layout layout) {
    m_layout = layout;
    setToolTip(layout == Layout::Rail ? m_destination.label : QString());
    updateGeometry();
    update();
}

QSize NavigationDestinationButton::sizeHint() const {
    // Sizes use the selected label font in every state, so selection does not change the hint.
    const QFontMetrics fm(m_look.selectedLabel.font(m_look.fontFamily));
    switch (m_layout) {
    case Layout::Bar:
        // Bar example: a 64x32 indicator, a 50 px text and a 16 px line give (64 + 8) x (32 + 4 +
        // 16) = 72x52.
        return QSize(std::max(m_look.indicatorSize.width(), fm.horizontalAdvance(text())) + 8,
                     m_look.indicatorSize.height() + (m_look.showLabel ? 4 + fm.height() : 0));
    case Layout::Rail:
        // The collapsed rail is as wide as its icon column and at least 56 px tall, or the
        // indicator plus 16 px of padding.
        return QSize(m_look.railWidth, std::max(56, m_look.indicatorSize.height() + 16));
    case Layout::RailExtended:
        // The extended rail adds the text width and 24 px to the icon column.
        return QSize(m_look.railWidth + fm.horizontalAdvance(text()) + 24,
                     std::max(56, m_look.indicatorSize.height() + 16));
    }
    return {};
}

void NavigationDestinationButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QSize ind = m_look.indicatorSize;
    const TextStyle &labelStyle = selected ? m_look.selectedLabel : m_look.unselectedLabel;
    const QFont labelFont = labelStyle.font(m_look.fontFamily);
    const QFontMetrics fm(labelFont);
    // A selectedIcon of 0 falls back to the plain icon.
    const char32_t glyph =
        selected && m_destination.selectedIcon ? m_destination.selectedIcon : m_destination.icon;
    const QColor iconColor = selected ? m_look.selectedIcon : m_look.unselectedIcon;

    QRectF indicator;
    QRectF label;
    if (m_layout == Layout::Bar) {
        const int labelH = m_look.showLabel ? 4 + fm.height() : 0;
        // Centres the indicator plus label block vertically. Example: height 80, indicator 32 and
        // label block 20 give top = 14.
        const qreal top = (height() - ind.height() - labelH) / 2.0;
        indicator = QRectF((width() - ind.width()) / 2.0, top, ind.width(), ind.height());
        label = QRectF(0, indicator.bottom() + 4, width(), fm.height());
    } else {
        // Both rail layouts centre the indicator in the railWidth column. The label fills the rest
        // of the width, ending 8 px before the right edge.
        const qreal columnLeft = (m_look.railWidth - ind.width()) / 2.0;
        indicator = QRectF(columnLeft, (height() - ind.height()) / 2.0, ind.width(), ind.height());
        label = QRectF(m_look.railWidth, 0, width() - m_look.railWidth - 8, height());
    }
    QRectF indicatorShape = indicator;
    // Only the shape grows, to cover the text plus 16 px and at most to 8 px from the right edge.
    // The icon below stays centred on the unstretched indicator.
    if (m_layout == Layout::RailExtended && m_look.indicatorSpansLabel)
        indicatorShape.setRight(
            std::min<qreal>(width() - 8, label.left() + fm.horizontalAdvance(text()) + 16));

    // A selected button whose indicator colour is fully transparent falls through to the hover
    // tint branch.
    if (selected && m_look.indicator.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_look.indicator);
        // Capping the radius at half the height keeps a large radius from producing a shape wider
        // than a pill.
        const qreal r = std::min<qreal>(m_look.indicatorRadius, indicatorShape.height() / 2);
        p.drawRoundedRect(indicatorShape, r, r);
    } else if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        // The tint is the unselected icon colour at 12% opacity while pressed and 8% on hover.
        p.setBrush(withOpacity(m_look.unselectedIcon, isDown() ? 0.12 : 0.08));
        const qreal r = std::min<qreal>(m_look.indicatorRadius, indicatorShape.height() / 2);
        p.drawRoundedRect(indicatorShape, r, r);
    }
    const int iconSize = m_look.iconSize;
    const QRect iconRect(int(indicator.center().x() - iconSize / 2.0),
                         int(indicator.center().y() - iconSize / 2.0), iconSize, iconSize);
    p.drawPixmap(iconRect, glyphPixmap(glyph, iconColor, iconSize, devicePixelRatioF()));

    // The collapsed rail never draws the label, whatever showLabel says.
    const bool drawLabel = m_layout == Layout::RailExtended || (m_layout == Layout::Bar && m_look.showLabel);
    if (drawLabel) {
        p.setFont(labelFont);
        p.setPen(labelStyle.color);
        const Qt::Alignment align =
            m_layout == Layout::Bar ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter;
        p.drawText(label, align, fm.elidedText(text(), Qt::ElideRight, int(label.width())));
    }
    // The ring sits 3 px outside the indicator shape, so in the spanning case it surrounds the
    // label too.
    if (showsKeyboardFocus(this))
        drawFocusRing(&p, indicatorShape.adjusted(-3, -3, 3, 3).toRect(), m_look.indicatorRadius + 3);
}

// Return and Enter click the button. The horizontal arrows move focus in a bar, mirrored for
// right-to-left layouts, and the vertical arrows move it in either rail. Every other key, and any
// arrow the layout does not use, goes to QAbstractButton, which handles Space.
void NavigationDestinationButton::keyPressEvent(QKeyEvent *event) {
    const bool bar = m_layout == Layout::Bar;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        return;
    case Qt::Key_Left:
        if (bar) {
            Q_EMIT moveFocus(layoutDirection() == Qt::RightToLeft ? 1 : -1);
            return;
        }
        break;
    case Qt::Key_Right:
        if (bar) {
            Q_EMIT moveFocus(layoutDirection() == Qt::RightToLeft ? -1 : 1);
            return;
        }
        break;
    case Qt::Key_Up:
        if (!bar) {
            Q_EMIT moveFocus(-1);
            return;
        }
        break;
    case Qt::Key_Down:
        if (!bar) {
            Q_EMIT moveFocus(1);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace quorvel::toolkit
