/*
 * Styling helpers for tables and dividers: the table setup that never changes is done once, and
 * the sizes and fonts that depend on the theme are applied again on every theme change.
 */
#include "toolkit/widgets/data_table.h"

#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"

#include <QFrame>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace quorvel::toolkit {

void styleDataTable(QTableView *table) {
    table->setProperty("qvDataTable", true);
    table->setShowGrid(false);
    table->setAlternatingRowColors(false);
    table->setMouseTracking(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Row heights may range from the theme's minimum to its maximum, and new rows start at the
    // minimum; repolish makes the style pick up the property and font changes.
    onThemeChanged(table, [table](const ThemeData &t) {
        const DataTableStyle &d = t.dataTable;
        QHeaderView *rows = table->verticalHeader();
        rows->setMinimumSectionSize(d.rowMinHeight);
        rows->setMaximumSectionSize(d.rowMaxHeight);
        rows->setDefaultSectionSize(d.rowMinHeight);
        QHeaderView *heading = table->horizontalHeader();
        heading->setFixedHeight(d.headingHeight);
        heading->setFont(d.headingText.font(t.fontFamily));
        table->setFont(d.cellText.font(t.fontFamily));
        repolish(table);
    });
}

QFrame *makeDivider(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setProperty("qvDivider", true);
    // The divider draws no frame of its own and stays 1 px high; its look rests on the qvDivider
    // property.
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    return line;
}

} // namespace quorvel::toolkit
