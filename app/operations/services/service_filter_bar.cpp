/*
 * Builds the service page's filter bar and forwards user input as signals: typed text as
 * searchChanged, the combo box choice as monthChosen with the date at that position, and a chip
 * click as statusTapped with that chip's status key. arrange() moves the field, the combo box and
 * the chips between a wide and a narrow layout. It runs at construction, on every resize and on
 * each breakpoint band change, but rebuilds only when the wide flag flips. render() pushes the
 * month list, selected month and status into the widgets with the combo box's signals blocked, so
 * refilling and reselecting it emit nothing.
 */
#include "app/operations/services/service_filter_bar.h"

#include "app/core/vocabulary/service_status.h"
#include "app/operations/services/service_admin_rules.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/flow_layout.h"
#include "toolkit/widgets/text_field.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QScrollArea>
#include <QSignalBlocker>

namespace quorvel::app::services {

namespace {
constexpr int kWideWindow = 900;
constexpr int kWideBar = 600;
constexpr int kMonthWidth = 260;
constexpr int kRowHeight = 40;
} // namespace

ServiceFilterBar::ServiceFilterBar(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("serviceFilterBar"));
    // The placeholder doubles as the accessible name, since the field has no visible label.
    const QString hint = QStringLiteral("Suche nach Techniker, Task ID oder Seriennummer…");
    // The leading icon is painted, not a button a screen reader would announce.
    m_search = new toolkit::TextField(toolkit::glyphIcon(toolkit::glyphs::search), this);
    m_search->setObjectName(QStringLiteral("serviceSearchField"));
    m_search->setPlaceholderText(hint);
    m_search->setAccessibleName(hint);
    m_search->setClearButtonEnabled(false);
    connect(m_search, &QLineEdit::textChanged, this, &ServiceFilterBar::searchChanged);

    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("serviceMonthBox"));
    m_month->setAccessibleName(QStringLiteral("Monat"));
    // The bounds check drops an index of -1 or one past m_months; render() keeps the combo box
    // items and m_months the same length and order.
    connect(m_month, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_months.size())
            Q_EMIT monthChosen(m_months.at(index));
    });

    for (const ServiceStatusLabel &label : serviceStatusLabels()) {
        auto *chip = new toolkit::Chip(label.second);
        chip->setObjectName(QStringLiteral("serviceStatusChip"));
        chip->setProperty("status", label.first);
        chip->setSelectable(true);
        // Chips are 8 px shorter than the 40 px scroll row so they fit inside its fixed height.
        chip->setFixedHeight(kRowHeight - 8);
        // The key is copied so each chip's lambda captures its own status by value.
        const QString key = label.first;
        connect(chip, &QAbstractButton::clicked, this, [this, key]() { Q_EMIT statusTapped(key); });
        m_chips.append(chip);
    }
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &t) {
        // The selected chip: a white label on the primary colour.
        const QString sheet = u"QPushButton:checked { background-color: " +
                              toolkit::cssColor(t.colors.primary) + u"; border-color: " +
                              toolkit::cssColor(t.colors.primary) + u"; color: white; }";
        for (toolkit::Chip *chip : std::as_const(m_chips))
            chip->setStyleSheet(sheet);
    });

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    m_top = new QHBoxLayout;
    m_top->setSpacing(12);
    m_column->addLayout(m_top);

    m_chipsWrap = new QWidget(this);
    m_chipsWrap->setObjectName(QStringLiteral("serviceStatusChipSet"));
    m_chipsFlow = new toolkit::FlowLayout(m_chipsWrap, 12, 12);
    // Both chip containers are built once; arrange() fills one of them and shows only that one.
    m_chipsFlow->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_chipsWrap);

    m_chipsScroll = new QScrollArea(this);
    m_chipsScroll->setObjectName(QStringLiteral("serviceStatusChipRow"));
    m_chipsScroll->setFrameShape(QFrame::NoFrame);
    m_chipsScroll->setWidgetResizable(true);
    m_chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipsScroll->setFixedHeight(kRowHeight);
    m_chipsScroll->viewport()->setAutoFillBackground(false);
    // The row has no parent until setWidget() takes it into the scroll area.
    auto *row = new QWidget;
    row->setAutoFillBackground(false);
    m_chipsRow = new QHBoxLayout(row);
    m_chipsRow->setContentsMargins(0, 0, 0, 0);
    m_chipsRow->setSpacing(8);
    // The trailing stretch keeps the chips packed to the left; arrange() inserts each chip at
    // count() - 1, just before it.
    m_chipsRow->addStretch(1);
    m_chipsScroll->setWidget(row);
    m_column->addWidget(m_chipsScroll);

    m_window = new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window, {kWideWindow});
    connect(m_window, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { arrange(); });
    // m_arranged is still false, so this first call always places the widgets.
    arrange();
}

void ServiceFilterBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    arrange();
}

void ServiceFilterBar::arrange() {
    // Both widths must reach their limits: a 1000 px window with a 550 px bar is still narrow.
    const bool wide = m_window->width() >= kWideWindow && width() >= kWideBar;
    // Resize events are frequent, so the layout is rebuilt only when the mode actually changes.
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    // takeAt() hands over the layout items; deleting a widget item leaves its widget alive.
    while (QLayoutItem *item = m_top->takeAt(0))
        delete item; // the items only; the widgets are placed again below
    // The field and the combo box may sit in the column from the narrow mode; they are taken out
    // before being placed again.
    m_column->removeWidget(m_search);
    m_column->removeWidget(m_month);
    if (wide) {
        m_top->addWidget(m_search, 1);
        m_top->addWidget(m_month, 0);
        // A fixed width pins both minimum and maximum, which is why the narrow branch resets both.
        m_month->setFixedWidth(kMonthWidth);
    } else {
        m_column->insertWidget(0, m_search);
        m_column->insertWidget(1, m_month);
        m_month->setMinimumWidth(0);
        m_month->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    for (toolkit::Chip *chip : std::as_const(m_chips)) {
        // A chip sits in at most one of the two layouts; removing it from both clears it wherever
        // it was.
        m_chipsFlow->removeWidget(chip);
        m_chipsRow->removeWidget(chip);
        if (wide)
            m_chipsFlow->addWidget(chip);
        else
            m_chipsRow->insertWidget(m_chipsRow->count() - 1, chip);
        // Moving a chip into another container reparents it, and a reparented widget stays hidden
        // until it is shown again.
        chip->show();
    }
    m_chipsWrap->setVisible(wide);
    m_chipsScroll->setVisible(!wide);
}

void ServiceFilterBar::render(const QList<QDateTime> &months, const QDateTime &selectedMonth,
                              const std::optional<QString> &status) {
    // The items are rebuilt only when the month list differs, which keeps the popup from being
    // refilled on every redraw.
    if (months != m_months) {
        const QSignalBlocker block(m_month);
        m_months = months;
        m_month->clear();
        for (const QDateTime &month : months)
            m_month->addItem(monthLabel(month));
    }
    const QSignalBlocker block(m_month);
    // indexOf() gives -1 when the selected month is not in the list, which leaves the combo box
    // with no selection.
    m_month->setCurrentIndex(int(m_months.indexOf(selectedMonth)));
    for (toolkit::Chip *chip : std::as_const(m_chips))
        chip->setSelected(status == chip->property("status").toString());
}

} // namespace quorvel::app::services
