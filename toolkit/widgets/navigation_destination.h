#pragma once

#include "toolkit/theme/theme_data.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

#include <functional>

namespace quorvel::toolkit {

// One entry of a navigation bar or rail.
struct NavigationDestination {
    QString label;
    char32_t icon = 0;
    char32_t selectedIcon = 0; // 0: the icon
};

// The painted button of one destination (role: page tab). Focus by Tab,
// activation by Space or Enter; arrow keys move along its bar or rail.
class NavigationDestinationButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Layout { Bar, Rail, RailExtended };

    struct Look {
        QColor indicator;
        QSize indicatorSize;
        int indicatorRadius = 16;
        bool indicatorSpansLabel = false;
        QColor selectedIcon;
        QColor unselectedIcon;
        TextStyle selectedLabel;
        TextStyle unselectedLabel;
        int iconSize = 24;
        bool showLabel = true;
        QString fontFamily;
        int railWidth = 80; // the collapsed width: the column the icon sits in
    };

    NavigationDestinationButton(const NavigationDestination &destination, Layout layout, QWidget *parent);

    void setLook(const Look &look);
    void setLayoutMode(Layout layout);
    const NavigationDestination &destination() const { return m_destination; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void moveFocus(int delta);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    NavigationDestination m_destination;
    Layout m_layout;
    Look m_look;
};

// Creates one button per destination in `owner`: a click calls `select` with
// its index, the arrow keys move the focus along the buttons.
QList<NavigationDestinationButton *>
createDestinationButtons(QWidget *owner, const QList<NavigationDestination> &destinations,
                         NavigationDestinationButton::Layout layout, const QString &objectNamePrefix,
                         const std::function<void(int)> &select);

} // namespace quorvel::toolkit
