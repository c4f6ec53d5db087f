#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>

namespace quorvel::app::admin {

// Window width from which the admin pages drop the menu button and show
// their create action as a floating button instead of an app-bar icon.
inline constexpr qreal kWideWindowWidth = 900;

bool showsMenuButton(qreal windowWidth);
enum class CreateActionPlacement { AppBarIcon, FloatingButton };
CreateActionPlacement createActionPlacement(qreal windowWidth);
// Side margin of a page's body: 16 px on narrow windows, 24 px on wide ones.
qreal pageSideMargin(qreal windowWidth);

// Columns of the summary cards by the header's own width: wideColumns from
// 920 px, two from 320 px, one below.
int statsColumns(qreal headerWidth, int wideColumns = 4);
inline constexpr qreal kStatsGap = 12;
// Width of one card, the 12 px gaps between columns taken off.
qreal statsCardWidth(qreal headerWidth, int columns);

// The filter panel puts the search field and the year chips on one line
// from 600 px of its own width.
bool filterPanelOnOneLine(qreal panelWidth);

// A table card inside a scrolling page: 0.55 of the body's height,
// clamped to 280..520 px.
qreal scrollingTableCardHeight(qreal bodyHeight);

// Spacing of a table: the margin at both ends and the spacing between
// columns.
struct TableSpacing {
    qreal margin = 12;
    qreal columnSpacing = 20;
};

// Columns laid out for a card: natural widths grown in proportion to fill
// the card (never shrunk), the table's own width and the scrolled content's
// width (at least the card's).
struct ColumnLayout {
    QList<qreal> widths;
    qreal tableWidth = 0;
    qreal contentWidth = 0;
};
ColumnLayout fitColumns(const QList<qreal> &naturalWidths, qreal cardWidth, TableSpacing spacing);

} // namespace quorvel::app::admin
