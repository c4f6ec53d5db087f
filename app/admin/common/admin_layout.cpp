/*
 * Width rules of the admin pages: the breakpoints for the menu, the create action and the side
 * margin, the grid of summary cards, and how table columns grow to fill a card.
 */
#include "app/admin/common/admin_layout.h"

#include <algorithm>
#include <numeric>

namespace quorvel::app::admin {

bool showsMenuButton(qreal windowWidth) {
    return windowWidth < kWideWindowWidth;
}

CreateActionPlacement createActionPlacement(qreal windowWidth) {
    return windowWidth < kWideWindowWidth ? CreateActionPlacement::AppBarIcon
                                          : CreateActionPlacement::FloatingButton;
}

qreal pageSideMargin(qreal windowWidth) {
    return windowWidth < kWideWindowWidth ? 16 : 24;
}

// Example: 919 px gives 2 columns, 920 gives wideColumns, 319 gives 1.
int statsColumns(qreal headerWidth, int wideColumns) {
    if (headerWidth >= 920)
        return wideColumns;
    if (headerWidth >= 320)
        return 2;
    return 1;
}

qreal statsCardWidth(qreal headerWidth, int columns) {
    // A column count below 1 counts as 1, so there is no division by zero, and the width never
    // goes negative. Example: 500 px, 2 columns gives (500 - 12) / 2 = 244.
    const int count = std::max(columns, 1);
    return std::max<qreal>(0, (headerWidth - kStatsGap * (count - 1)) / count);
}

bool filterPanelOnOneLine(qreal panelWidth) {
    return panelWidth >= 600;
}

qreal scrollingTableCardHeight(qreal bodyHeight) {
    // Example: a 400 px body gives 220, raised to 280; a 1000 px body gives 550, cut to 520.
    return std::clamp<qreal>(0.55 * bodyHeight, 280, 520);
}

ColumnLayout fitColumns(const QList<qreal> &naturalWidths, qreal cardWidth, TableSpacing spacing) {
    ColumnLayout layout;
    layout.widths = naturalWidths;
    const qsizetype gaps = std::max<qsizetype>(naturalWidths.size() - 1, 0);
    const qreal frame = 2 * spacing.margin + gaps * spacing.columnSpacing;
    const qreal sum = std::accumulate(naturalWidths.begin(), naturalWidths.end(), qreal(0));
    const qreal available = std::max<qreal>(0, cardWidth - frame);
    // Example: widths 100 and 200, card 400, spacing 12/20: frame 44, available 356, factor
    // 356/300, so the table is 400 wide. On a 300 px card nothing grows, the table is 344 and the
    // content width 344.
    if (sum > 0 && available > sum) {
        const qreal factor = available / sum;
        for (qreal &width : layout.widths)
            width *= factor;
    }
    layout.tableWidth = frame + std::accumulate(layout.widths.begin(), layout.widths.end(), qreal(0));
    layout.contentWidth = std::max(cardWidth, layout.tableWidth);
    return layout;
}

} // namespace quorvel::app::admin
