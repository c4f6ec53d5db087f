/*
 * Builds a table page's column (the summary header, the filter panel, and the table inside its
 * card) and keeps the table's columns fitted to the viewport's width. fitColumnsTo stores the
 * natural widths and the spacing, and fitColumns lays them out from the viewport's current width.
 * Each resize of the viewport reaches eventFilter and runs that fit again. A breakpoint watcher on
 * the window's width resets the side margins whenever its band changes.
 */
#include "app/admin/common/admin_table_page.h"

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_surface.h"
#include "app/admin/common/stats_header.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/widgets/chip.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quorvel::app::admin {

AdminTablePage::AdminTablePage(const AdminTablePageParts &parts, QWidget *parent)
    : AdminListPage(parts.title, parent) {
    auto *content = new QWidget;
    content->setObjectName(parts.contentName);
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(0);
    m_stats = new StatsHeader(parts.statsColumns, content);
    m_column->addWidget(m_stats);
    m_column->addSpacing(12);
    m_filters = new AdminFilterPanel(parts.searchHint, content);
    m_column->addWidget(m_filters);
    m_column->addSpacing(16);
    m_card = new AdminCard(content, parts.cardRadius);
    m_card->setObjectName(parts.cardName);
    auto *cardLayout = new QVBoxLayout(m_card);
    // The card's own margins keep off its shadow; the table meets its outline.
    cardLayout->setContentsMargins(1, 1, 1, 1);
    m_table = new AdminTableView(m_card);
    m_table->setObjectName(parts.tableName);
    m_table->setAccessibleName(parts.tableAccessibleName);
    cardLayout->addWidget(m_table);
    if (parts.clipTableToCard)
        m_card->clipContent(m_table);
    m_column->addWidget(m_card, 1);
    setContent(content);
    // The filter is installed once the table exists and sits in its card, so every later viewport
    // resize refits the columns through eventFilter.
    m_table->viewport()->installEventFilter(this);

    // Watches the window's width against the single wide breakpoint; the direct placeSides call
    // sets the margins before any band change arrives.
    m_window = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window, {int(kWideWindowWidth)});
    connect(m_window, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { placeSides(); });
    placeSides();
}

void AdminTablePage::fitColumnsTo(QList<qreal> naturalWidths) {
    m_natural = std::move(naturalWidths);
    // The spacing is read again on each call rather than kept from construction.
    m_spacing = themeTableSpacing();
    fitColumns();
}

void AdminTablePage::placeSides() {
    const int side = int(pageSideMargin(m_window->width()));
    m_column->setContentsMargins(side, 24, side, 24);
}

void AdminTablePage::fitColumns() {
    // Until the first fitColumnsTo there are no natural widths, so an early viewport resize does
    // nothing.
    if (m_natural.isEmpty())
        return;
    const ColumnLayout layout = admin::fitColumns(m_natural, m_table->viewport()->width(), m_spacing);
    m_table->setColumnLayout(layout.widths, m_spacing);
}

bool AdminTablePage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The resize is never consumed here; the base class still decides what happens to the event.
    return AdminListPage::eventFilter(watched, event);
}

toolkit::Chip *AdminTablePage::makeFilterChip(const QString &label, const QString &objectName,
                                              bool checkmark) {
    auto *chip = new toolkit::Chip(label, m_filters);
    chip->hide();
    chip->setObjectName(objectName);
    chip->setSelectable(true);
    chip->setShowCheckmark(checkmark);
    return chip;
}

} // namespace quorvel::app::admin
