#pragma once

#include "toolkit/widgets/navigation_destination.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace quorvel::toolkit {

// The bottom navigation bar: equal destinations side by side, the selected
// one with its indicator. Selecting changes nothing by itself beyond the
// bar; the owner switches its page on destinationSelected, without animation.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent = nullptr);

    void setDestinations(const QList<NavigationDestination> &destinations);
    int count() const { return int(m_buttons.size()); }
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    NavigationDestinationButton *button(int index) const { return m_buttons.value(index); }

    // Overrides the theme's bar style for this bar; empty: the theme's.
    void setStyle(std::optional<NavigationBarStyle> style);
    NavigationBarStyle effectiveStyle() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void destinationSelected(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLook();
    void relayout();

    QList<NavigationDestinationButton *> m_buttons;
    int m_selected = 0;
    std::optional<NavigationBarStyle> m_style;
};

} // namespace quorvel::toolkit
