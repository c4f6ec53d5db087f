#pragma once

#include "toolkit/widgets/navigation_destination.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quorvel::toolkit {

// The side navigation rail: an optional leading widget at the top, then the
// destinations in a column placed by the group alignment. Collapsed it shows
// icons only (the label is the tooltip and accessible name); extended the
// labels stand beside the icons.
class NavigationRail : public QWidget {
    Q_OBJECT
public:
    explicit NavigationRail(QWidget *parent = nullptr);

    void setDestinations(const QList<NavigationDestination> &destinations);
    int count() const { return int(m_buttons.size()); }
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    NavigationDestinationButton *button(int index) const { return m_buttons.value(index); }

    void setExtended(bool extended);
    bool isExtended() const { return m_extended; }

    // Shown above the destinations with `margins` around it; the rail takes it over.
    void setLeading(QWidget *widget, const QMargins &margins = {});
    QWidget *leading() const { return m_leading; }

    void setStyle(std::optional<NavigationRailStyle> style);
    NavigationRailStyle effectiveStyle() const;
    // The indicator covers icon and label in the extended rail (default: the icon only).
    void setIndicatorSpansLabel(bool spans);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void destinationSelected(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLook();
    void relayout();
    int railWidth() const;

    QList<NavigationDestinationButton *> m_buttons;
    QPointer<QWidget> m_leading;
    QMargins m_leadingMargins;
    int m_selected = 0;
    bool m_extended = false;
    bool m_indicatorSpansLabel = false;
    std::optional<NavigationRailStyle> m_style;
};

} // namespace quorvel::toolkit
