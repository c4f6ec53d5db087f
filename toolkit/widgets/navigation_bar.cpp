/*
 * NavigationBar builds its destination buttons through createDestinationButtons, sets each one's
 * Look and checked state from the effective style, and lays them out as equal-width columns across
 * its own width. A click on a button both selects it and emits destinationSelected, while
 * setSelectedIndex alone only restyles. applyLook always ends with relayout, and resizeEvent also
 * calls relayout, so the button geometry follows every change of style, selection or width.
 */
#include "toolkit/widgets/navigation_bar.h"

#include "toolkit/theme/theme_controller.h"

#include <QPainter>

namespace quorvel::toolkit {

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("navigationBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The callback ignores the ThemeData it receives because applyLook reads the current theme and
    // the effective style itself.
    onThemeChanged(this, [this](const ThemeData &) { applyLook(); });
}

void NavigationBar::setDestinations(const QList<NavigationDestination> &destinations) {
    // The old buttons are deleted before the new list replaces them. Their focus and click
    // connections go with them, since Qt disconnects a deleted sender.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_buttons = createDestinationButtons(this, destinations, NavigationDestinationButton::Layout::Bar,
                                         QStringLiteral("navigationBarDestination"), [this](int i) {
                                             setSelectedIndex(i);
                                             Q_EMIT destinationSelected(i);
                                         });
    // Keeps the selection inside the new count. With no buttons the upper bound becomes max(0, -1)
    // = 0. Example: selected 4 with three destinations becomes 2.
    m_selected = std::clamp(m_selected, 0, std::max(0, int(m_buttons.size()) - 1));
    applyLook();
}

// The index is not clamped here, so an index outside the list leaves every button unchecked.
void NavigationBar::setSelectedIndex(int index) {
    m_selected = index;
    applyLook();
}

void NavigationBar::setStyle(std::optional<NavigationBarStyle> style) {
    m_style = std::move(style);
    applyLook();
}

NavigationBarStyle NavigationBar::effectiveStyle() const {
    return m_style ? *m_style : currentTheme().navigationBar;
}

QSize NavigationBar::sizeHint() const {
    // 80 px per destination, counting at least one. Example: four buttons give a width of 320.
    return QSize(80 * std::max<int>(1, int(m_buttons.size())), effectiveStyle().height);
}

void NavigationBar::applyLook() {
    const ThemeData &theme = currentTheme();
    const NavigationBarStyle s = effectiveStyle();
    setFixedHeight(s.height);
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool selected = i == m_selected;
        NavigationDestinationButton::Look look;
        look.indicator = s.indicator;
        look.indicatorSize = s.indicatorSize;
        look.indicatorRadius = s.indicatorRadius;
        look.selectedIcon = s.selectedIcon;
        look.unselectedIcon = s.unselectedIcon;
        look.selectedLabel = s.label.withColor(s.selectedLabel);
        look.unselectedLabel = s.label.withColor(s.unselectedLabel);
        look.iconSize = s.iconSize;
        look.fontFamily = theme.fontFamily;
        // AlwaysShow labels every button and OnlyShowSelected labels only the selected one. Any
        // other behavior hides all labels.
        look.showLabel = s.labelBehavior == LabelBehavior::AlwaysShow ||
                         (s.labelBehavior == LabelBehavior::OnlyShowSelected && selected);
        m_buttons[i]->setLook(look);
        m_buttons[i]->setChecked(selected);
    }
    relayout();
    update();
}

// Each edge is computed from the total width, so neighbours share an edge and the remainder
// spreads out. Example: width 100 and n 3 give 0–33, 33–66 and 66–100.
void NavigationBar::relayout() {
    const int n = int(m_buttons.size());
    // Also avoids a division by zero.
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i) {
        const int x0 = width() * i / n;
        const int x1 = width() * (i + 1) / n;
        m_buttons[i]->setGeometry(x0, 0, x1 - x0, height());
    }
}

void NavigationBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), effectiveStyle().background);
}

void NavigationBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace quorvel::toolkit
