/*
 * NavigationRail stacks an optional leading widget and a column of destination buttons, and fixes
 * its own width from the collapsed or extended mode. applyLook pushes the effective style into
 * every button, checks the selected one, then sets the width and relayouts. relayout places the
 * leading widget at the top and shifts the button group within the remaining height by the style's
 * group alignment. setExtended switches every button's layout mode, and applyLook then widens or
 * narrows the rail to match.
 */
#include "toolkit/widgets/navigation_rail.h"

#include "toolkit/theme/theme_controller.h"

#include <QPainter>

#include <algorithm>

namespace quorvel::toolkit {

NavigationRail::NavigationRail(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("navigationRail"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    onThemeChanged(this, [this](const ThemeData &) { applyLook(); });
}

void NavigationRail::setDestinations(const QList<NavigationDestination> &destinations) {
    // Same replacement as in the bar: the old buttons are deleted before new ones are built.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // New buttons take the current mode, so setExtended works before or after setDestinations.
    const auto mode = m_extended ? NavigationDestinationButton::Layout::RailExtended
                                 : NavigationDestinationButton::Layout::Rail;
    m_buttons = createDestinationButtons(this, destinations, mode,
                                         QStringLiteral("navigationRailDestination"), [this](int i) {
                                             setSelectedIndex(i);
                                             Q_EMIT destinationSelected(i);
                                         });
    // m_selected is left as is; applyLook clamps it only when choosing the checked button.
    applyLook();
}

void NavigationRail::setSelectedIndex(int index) {
    m_selected = index;
    applyLook();
}

void NavigationRail::setExtended(bool extended) {
    m_extended = extended;
    for (auto *button : std::as_const(m_buttons))
        button->setLayoutMode(extended ? NavigationDestinationButton::Layout::RailExtended
                                       : NavigationDestinationButton::Layout::Rail);
    applyLook();
}

void NavigationRail::setLeading(QWidget *widget, const QMargins &margins) {
    // Passing the current widget again keeps it, while a different one replaces and later deletes
    // the old one. m_leading is a QPointer, so a leading widget deleted elsewhere reads as null.
    if (m_leading && m_leading != widget)
        m_leading->deleteLater();
    m_leading = widget;
    m_leadingMargins = margins;
    if (widget) {
        // Reparenting makes the rail the owner of the widget.
        widget->setParent(this);
        widget->show();
    }
    updateGeometry();
    relayout();
}

void NavigationRail::setStyle(std::optional<NavigationRailStyle> style) {
    m_style = std::move(style);
    applyLook();
}

void NavigationRail::setIndicatorSpansLabel(bool spans) {
    m_indicatorSpansLabel = spans;
    applyLook();
}

NavigationRailStyle NavigationRail::effectiveStyle() const {
    return m_style ? *m_style : currentTheme().navigationRail;
}

// Collapsed rails take minWidth. Extended rails take the widest button hint, which is railWidth +
// text + 24, but no less than minExtendedWidth.
int NavigationRail::railWidth() const {
    const NavigationRailStyle s = effectiveStyle();
    if (!m_extended)
        return s.minWidth;
    int w = s.minExtendedWidth;
    for (const auto *button : m_buttons)
        w = std::max(w, button->sizeHint().width());
    return w;
}

QSize NavigationRail::sizeHint() const {
    int h = 0;
    for (const auto *button : m_buttons)
        h += button->sizeHint().height() + effectiveStyle().destinationSpacing;
    if (m_leading)
        h += m_leading->sizeHint().height() + m_leadingMargins.top() + m_leadingMargins.bottom();
    return QSize(railWidth(), h);
}

// Only the width is required, so the rail may be squeezed to any height.
QSize NavigationRail::minimumSizeHint() const {
    return QSize(railWidth(), 0);
}

void NavigationRail::applyLook() {
    const ThemeData &theme = currentTheme();
    const NavigationRailStyle s = effectiveStyle();
    for (int i = 0; i < m_buttons.size(); ++i) {
        NavigationDestinationButton::Look look;
        look.indicator = s.indicator;
        look.indicatorSize = s.indicatorSize;
        look.indicatorRadius = s.indicatorRadius;
        look.indicatorSpansLabel = m_indicatorSpansLabel;
        look.selectedIcon = s.selectedIcon;
        look.unselectedIcon = s.unselectedIcon;
        look.selectedLabel = s.selectedLabelStyle.withColor(s.selectedLabel);
        look.unselectedLabel = s.unselectedLabelStyle.withColor(s.unselectedLabel);
        look.iconSize = s.iconSize;
        look.fontFamily = theme.fontFamily;
        look.railWidth = s.minWidth;
        m_buttons[i]->setLook(look);
        // The loop runs only when the list is not empty, so the clamp's upper bound is never below
        // 0.
        m_buttons[i]->setChecked(i == std::clamp(m_selected, 0, int(m_buttons.size()) - 1));
    }
    // Must follow setLook, because railWidth reads button size hints that depend on the new look.
    setFixedWidth(railWidth());
    relayout();
    update();
}

void NavigationRail::relayout() {
    const NavigationRailStyle s = effectiveStyle();
    int top = 0;
    if (m_leading) {
        const QSize hint = m_leading->sizeHint();
        // The leading widget keeps its hint size and is centred horizontally.
        const int x = (width() - hint.width()) / 2;
        m_leading->setGeometry(x, m_leadingMargins.top(), hint.width(), hint.height());
        top = m_leadingMargins.top() + hint.height() + m_leadingMargins.bottom();
    }
    int total = 0;
    for (const auto *button : std::as_const(m_buttons))
        total += button->sizeHint().height();
    if (!m_buttons.isEmpty())
        total += (int(m_buttons.size()) - 1) * s.destinationSpacing;
    // groupAlignment -1 puts the group at the top, 0 in the middle and 1 at the bottom. Example:
    // free = 200 gives offsets 0, 100 and 200. With too little height free is 0 and the buttons
    // run past the bottom.
    const int free = std::max(0, height() - top - total);
    int y = top + int(free * (1 + std::clamp<qreal>(s.groupAlignment, -1, 1)) / 2);
    for (auto *button : std::as_const(m_buttons)) {
        const int h = button->sizeHint().height();
        button->setGeometry(0, y, width(), h);
        y += h + s.destinationSpacing;
    }
}

void NavigationRail::paintEvent(QPaintEvent *) {
    const QColor bg = effectiveStyle().background;
    // A fully transparent background skips painting.
    if (bg.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), bg);
}

void NavigationRail::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace quorvel::toolkit
