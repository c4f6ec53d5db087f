/*
 * Builds the filter panel of a list page and rearranges it by its own width. The constructor
 * creates the search field, a hidden scrolling year row and two homes for the page's chips: a
 * flowing wrapper and a scrolling row. arrange() places these, and a BreakpointWatcher on the
 * panel's width at 600 px calls it again whenever the band changes. setYears() rebuilds the year
 * chips only when the list differs but always updates which one is on, while setChips() takes over
 * the page's chips. Both end with orderTabStops(), so Tab follows reading order.
 */
#include "app/admin/common/admin_filter_panel.h"

#include "app/admin/common/admin_layout.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/flow_layout.h"
#include "toolkit/widgets/text_field.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QScrollArea>

namespace quorvel::app::admin {

namespace {

constexpr int kRowHeight = 40;
constexpr int kYearRowWidth = 260;
constexpr int kChipSpacing = 8;

// Makes a frameless, bar-less scroll area of fixed height and returns its row layout through
// `layout`. The row ends in a stretch, so chips inserted at count() - 1 stay packed at the start.
QScrollArea *makeChipRow(QWidget *parent, QHBoxLayout *&layout, const QString &name) {
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(kRowHeight);
    scroll->setFocusPolicy(Qt::NoFocus); // its chips are the stops
    // With neither the viewport nor the row filling a background, the panel's own background shows
    // behind the chips.
    scroll->viewport()->setAutoFillBackground(false);
    auto *row = new QWidget;
    row->setAutoFillBackground(false);
    layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kChipSpacing);
    layout->addStretch(1);
    scroll->setWidget(row);
    return scroll;
}

} // namespace

AdminFilterPanel::AdminFilterPanel(const QString &searchHint, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("adminFilterPanel"));
    // The leading icon is painted, not a button a screen reader would announce.
    m_search = new toolkit::TextField(toolkit::glyphIcon(toolkit::glyphs::search), this);
    m_search->setObjectName(QStringLiteral("adminSearchField"));
    m_search->setPlaceholderText(searchHint);
    m_search->setAccessibleName(searchHint);
    m_search->setClearButtonEnabled(false);
    connect(m_search, &QLineEdit::textChanged, this, &AdminFilterPanel::searchChanged);

    // Stays hidden until setYears() gets a non-empty list.
    m_yearScroll = makeChipRow(this, m_yearLayout, QStringLiteral("adminYearChips"));
    m_yearScroll->hide();

    m_chipsWrap = new QWidget(this);
    m_chipsWrap->setObjectName(QStringLiteral("adminChipSet"));
    m_chipsFlow = new toolkit::FlowLayout(m_chipsWrap, kChipSpacing, kChipSpacing);
    m_chipsFlow->setContentsMargins(0, 0, 0, 0);
    // Both homes for the page's chips live as long as the panel; arrange() moves the chips between
    // them and shows at most one.
    m_chipsScroll = makeChipRow(this, m_chipsRow, QStringLiteral("adminChipRow"));

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // The top line has no parent widget; arrange() switches its direction and refills it each
    // time.
    m_top = new QBoxLayout(QBoxLayout::LeftToRight);
    m_top->setSpacing(12);
    m_column->addLayout(m_top);
    m_column->addSpacing(kChipSpacing);
    m_column->addWidget(m_chipsWrap);
    m_column->addWidget(m_chipsScroll);

    // Watches the panel's own width rather than the window's, at the same 600 px that
    // filterPanelOnOneLine() uses.
    m_width = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Widget, {600});
    connect(m_width, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { arrange(); });
    arrange();
}

bool AdminFilterPanel::isOneLine() const {
    return filterPanelOnOneLine(width());
}

QWidget *AdminFilterPanel::yearRow() const {
    return m_yearScroll;
}

// The search field and year row are taken out and added again in the same order, so only the
// direction and the row's width change between bands.
void AdminFilterPanel::arrange() {
    const bool oneLine = isOneLine();
    while (QLayoutItem *item = m_top->takeAt(0))
        delete item; // the items only; the widgets are added again below
    m_top->setDirection(oneLine ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_top->addWidget(m_search, 1);
    m_top->addWidget(m_yearScroll, 0);
    if (oneLine) {
        // Example: on an 800 px panel with years shown, the search field gets 800 - 12 - 260 = 528
        // px.
        m_yearScroll->setFixedWidth(kYearRowWidth);
    } else {
        // setFixedWidth() set both bounds, so both are reset for the row to take the full width.
        m_yearScroll->setMinimumWidth(0);
        m_yearScroll->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // The page's chips wrap on a wide panel and, unless they wrap at every
    // width, scroll in one row on a narrow one.
    const bool wrap = oneLine || m_wrapWhenNarrow;
    // Each chip leaves both layouts first, so it ends up in exactly one however often arrange()
    // runs.
    for (toolkit::Chip *chip : std::as_const(m_chips)) {
        m_chipsFlow->removeWidget(chip);
        m_chipsRow->removeWidget(chip);
        if (wrap)
            m_chipsFlow->addWidget(chip);
        else
            m_chipsRow->insertWidget(m_chipsRow->count() - 1, chip);
    }
    // With no page chips, neither container shows and so takes no space below the top line.
    m_chipsWrap->setVisible(wrap && !m_chips.isEmpty());
    m_chipsScroll->setVisible(!wrap && !m_chips.isEmpty());
}

void AdminFilterPanel::setChipsWrapWhenNarrow(bool wrap) {
    // An unchanged setting returns without rearranging.
    if (wrap == m_wrapWhenNarrow)
        return;
    m_wrapWhenNarrow = wrap;
    arrange();
}

void AdminFilterPanel::setYears(const QStringList &years, const std::optional<QString> &selected) {
    // When the same years arrive again, only the selection changes and the existing chip widgets
    // stay.
    if (years != m_years) {
        qDeleteAll(m_yearChips);
        m_yearChips.clear();
        m_years = years;
        for (const QString &year : years) {
            auto *chip = new toolkit::Chip(year);
            chip->setObjectName(QStringLiteral("adminYearChip"));
            chip->setSelectable(true);
            // 32 px chips inside the 40 px row.
            chip->setFixedHeight(kRowHeight - 8);
            // The year is captured by value, so each chip reports its own text even after m_years
            // changes.
            connect(chip, &QAbstractButton::clicked, this, [this, year]() { Q_EMIT yearTapped(year); });
            m_yearLayout->insertWidget(m_yearLayout->count() - 1, chip);
            m_yearChips.append(chip);
        }
        m_yearScroll->setVisible(!years.isEmpty());
    }
    for (toolkit::Chip *chip : std::as_const(m_yearChips))
        chip->setSelected(selected && chip->text() == *selected);
    orderTabStops();
}

void AdminFilterPanel::orderTabStops() {
    // Chips made after the page's table would follow it in the focus chain:
    // Tab goes from the search field through the year chips and the page's
    // chips, in reading order, before anything after the panel.
    QWidget *previous = m_search;
    // Year chips come before the page's chips; with neither, the focus chain is left as it is.
    for (const QList<toolkit::Chip *> *row : {&m_yearChips, &m_chips}) {
        for (toolkit::Chip *chip : *row) {
            QWidget::setTabOrder(previous, chip);
            previous = chip;
        }
    }
}

void AdminFilterPanel::setChips(const QList<toolkit::Chip *> &chips) {
    // Chips that are also in the new list are kept; the rest are hidden at once and deleted later.
    for (toolkit::Chip *old : std::as_const(m_chips)) {
        if (!chips.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    m_chips = chips;
    arrange();
    // arrange() puts the chips into layouts of a possibly visible panel, where newly added
    // children stay hidden until shown.
    for (toolkit::Chip *chip : chips)
        chip->show();
    orderTabStops();
}

} // namespace quorvel::app::admin
