/*
 * Builds a month grid. CalendarMonthModel keeps the 1st of the shown month and a 6×7 block of days
 * starting on the Monday on or before it, and fetches each cell's entries through a loader
 * function. CalendarDayDelegate paints each day as a circle with tint, today and selection marks
 * and up to three entry-type dots. CalendarDayGrid stretches the cells and hands arrow keys out as
 * a signal instead of moving itself. CalendarMonthView adds previous and next buttons and a title,
 * and emits daySelected, monthChanged and keyPressed; show() must run once before the grid has any
 * rows.
 */
#include "app/operations/calendar/calendar_month_view.h"

#include "app/operations/calendar/calendar_rules.h"
#include "app/operations/calendar/calendar_view_rules.h"
#include "app/ui/themed_text.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/keyboard_groups.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// Six rows of seven give 42 cells, enough for any month whatever weekday it starts on.
constexpr int kRows = 6;
constexpr int kMarkerSize = 9;
constexpr int kMarkerGap = 2;

// Day and month names, the title and spoken dates all use this locale.
QLocale german() {
    return QLocale(QLocale::German, QLocale::Germany);
}

QColor rgb(quint32 value, qreal opacity = 1.0) {
    QColor color = QColor::fromRgb(QRgb(value));
    color.setAlphaF(float(opacity));
    return color;
}

// The first three entries' dots, centred, 2 px above the cell's bottom.
QList<QRectF> markerRects(const QRectF &cell, qsizetype count) {
    QList<QRectF> rects;
    const qsizetype n = std::min<qsizetype>(count, 3);
    const qreal step = kMarkerSize + 2 * kMarkerGap;
    // Each dot takes 9 + 2·2 = 13 px. The row starts half its width left of the cell's centre plus
    // one gap. Centre 100 with three entries gives 100 − 19.5 + 2 = 82.5, so dots land at 82.5,
    // 95.5 and 108.5. No entries give no rects.
    qreal x = cell.center().x() - n * step / 2 + kMarkerGap;
    const qreal y = cell.bottom() - 2 - kMarkerSize;
    for (qsizetype i = 0; i < n; ++i, x += step)
        rects.append(QRectF(x, y, kMarkerSize, kMarkerSize));
    return rects;
}

} // namespace

CalendarMonthModel::CalendarMonthModel(QObject *parent)
    : QAbstractTableModel(parent) {}

// Stores the loader and refills the cells; until show() has set a month, this does nothing.
void CalendarMonthModel::setLoader(Loader loader) {
    m_loader = std::move(loader);
    reloadEntries();
}

// A full reset, since month, selection and today may all change. Cell i maps to row i / 7 and
// column i % 7; without a loader every cell is empty.
void CalendarMonthModel::show(QDate anyDay, std::optional<QDate> selected, QDate today) {
    beginResetModel();
    m_month = QDate(anyDay.year(), anyDay.month(), 1);
    m_selected = selected;
    m_today = today;
    for (int i = 0; i < 42; ++i)
        m_entries[size_t(i)] = m_loader ? m_loader(dateAt(i / 7, i % 7)) : QList<CalendarEntry>();
    endResetModel();
}

// Keeps the month and re-queries all 42 cells, then reports them changed without a reset, so the
// view keeps its current index.
void CalendarMonthModel::reloadEntries() {
    if (!m_month.isValid())
        return;
    for (int i = 0; i < 42; ++i)
        m_entries[size_t(i)] = m_loader ? m_loader(dateAt(i / 7, i % 7)) : QList<CalendarEntry>();
    Q_EMIT dataChanged(index(0, 0), index(kRows - 1, 6));
}

// The offset is how far the grid's Monday lies before the 1st. A month starting on Wednesday
// (dayOfWeek 3) gives offset 2, so cell (0,0) is two days before the 1st and (0,2) is the 1st.
QDate CalendarMonthModel::dateAt(int row, int column) const {
    const int offset = m_month.dayOfWeek() - 1;
    return m_month.addDays(row * 7 + column - offset);
}

// The cell number is the day count from the grid's first day; anything outside 0 to 41 gives an
// invalid index. Ten days in is row 1, column 3.
QModelIndex CalendarMonthModel::indexOf(QDate day) const {
    if (!m_month.isValid() || !day.isValid())
        return {};
    const qint64 cell = dateAt(0, 0).daysTo(day);
    if (cell < 0 || cell >= 42)
        return {};
    return index(int(cell / 7), int(cell % 7));
}

int CalendarMonthModel::rowCount(const QModelIndex &parent) const {
    // No rows before a month is set, so the grid is empty until the first show().
    return parent.isValid() || !m_month.isValid() ? 0 : kRows;
}

int CalendarMonthModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 7;
}

QVariant CalendarMonthModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const QDate day = dateAt(index.row(), index.column());
    // Same row * 7 + column order in which show() filled the array.
    const QList<CalendarEntry> &entries = m_entries[size_t(index.row() * 7 + index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(day.day());
    case Qt::AccessibleTextRole: {
        QString text = german().toString(day, QStringLiteral("dddd, d. MMMM yyyy"));
        if (!entries.isEmpty())
            text += QStringLiteral(", ") + entryCountText(entries.size());
        return text;
    }
    case DateRole:
        return day;
    case InMonthRole:
        // Comparing only the month number is enough: 42 days cannot reach the same month of
        // another year.
        return day.month() == m_month.month();
    case EntriesRole:
        return QVariant::fromValue(entries);
    case SelectedRole:
        return m_selected && *m_selected == day;
    case TodayRole:
        return day == m_today;
    case SelectableRole:
        // Days outside calendarFirstDay() to calendarLastDay() are dimmed by the delegate and
        // disabled by flags().
        return day >= calendarFirstDay() && day <= calendarLastDay();
    default:
        return {};
    }
}

// Section 0 is dayName(1), Monday, matching the Monday start in dateAt.
QVariant CalendarMonthModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section > 6)
        return {};
    if (role == Qt::DisplayRole)
        return german().dayName(section + 1, QLocale::ShortFormat);
    if (role == Qt::AccessibleTextRole)
        return german().dayName(section + 1, QLocale::LongFormat);
    return {};
}

// Out-of-range cells get no flags, so the view cannot make them current and the click handler
// ignores them.
Qt::ItemFlags CalendarMonthModel::flags(const QModelIndex &index) const {
    if (!index.isValid() || !data(index, SelectableRole).toBool())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Paints the day number in a circle that is filled for the selected day, tinted from the entries
// on other in-month days, and ringed for today and for focus. In-month days also get one dot per
// entry type, up to three.
void CalendarDayDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    const toolkit::ThemeData &theme = toolkit::currentTheme();
    const toolkit::ColorScheme colors = theme.colors.resolved();
    const QRectF cell = option.rect;
    const bool inMonth = index.data(CalendarMonthModel::InMonthRole).toBool();
    const bool selectable = index.data(CalendarMonthModel::SelectableRole).toBool();
    const bool selected = index.data(CalendarMonthModel::SelectedRole).toBool();
    const bool today = index.data(CalendarMonthModel::TodayRole).toBool();
    const auto entries = index.data(CalendarMonthModel::EntriesRole).value<QList<CalendarEntry>>();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The circle fits the cell's width or its height less the dots' room (9 + 6), minus 4. A 48×56
    // cell gives min(48, 41) − 4 = 37.
    const qreal d = std::min(cell.width(), cell.height() - kMarkerSize - 6) - 4;
    const QRectF circle(cell.center().x() - d / 2, cell.top() + 3, d, d);
    // Full colour for the month's days, 38% for neighbouring days, 20% outside the range; the
    // selected day overrides it with onPrimary.
    QColor text = inMonth ? colors.onSurface : toolkit::withOpacity(colors.onSurface, 0.38);
    if (!selectable)
        text = toolkit::withOpacity(colors.onSurface, 0.2);
    painter->setPen(Qt::NoPen);
    if (selected) {
        painter->setBrush(colors.primary);
        painter->drawEllipse(circle);
        text = colors.onPrimary;
    } else if (inMonth) {
        // The primary colour goes in as 0xRRGGBB with alpha masked off; dayCellTint may return
        // nothing, and then no tint is drawn.
        if (const auto tint = dayCellTint(entries, colors.primary.rgb() & 0xFFFFFF, theme.isDark())) {
            painter->setBrush(rgb(tint->rgb, tint->opacity));
            painter->drawEllipse(circle);
        }
        if (today) {
            painter->setBrush(toolkit::withOpacity(colors.primary, 0.15));
            painter->setPen(QPen(colors.primary, 1.5));
            painter->drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
        }
    }
    // The focus ring sits 1 px outside the circle; on the selected day it uses onSurface, since
    // primary would vanish against the primary fill.
    if (option.state & QStyle::State_HasFocus) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(selected ? colors.onSurface : colors.primary, 2));
        painter->drawEllipse(circle.adjusted(-1, -1, 1, 1));
    }
    QFont font = option.font;
    font.setWeight(today || selected ? QFont::DemiBold : QFont::Normal);
    painter->setFont(font);
    painter->setPen(text);
    painter->drawText(circle, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    // The dots take the first three entries in list order, matching markerRects' cap of three.
    if (inMonth) {
        const QList<QRectF> dots = markerRects(cell, entries.size());
        painter->setPen(Qt::NoPen);
        for (qsizetype i = 0; i < dots.size(); ++i) {
            painter->setBrush(rgb(entryTypeColor(entries.at(i).type)));
            painter->drawEllipse(dots.at(i));
        }
    }
    painter->restore();
}

// Only a hint: both headers stretch, so cells take whatever size the view has.
QSize CalendarDayDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    return {48, 56};
}

// Non-tooltip events and neighbouring-month cells go to the base class. Otherwise each dot is
// hit-tested with 2 px of slack, and even a miss counts as handled after hiding, so the base class
// never shows its own tooltip there.
bool CalendarDayDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                    const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip || !index.data(CalendarMonthModel::InMonthRole).toBool())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Each dot names its type.
    const auto entries = index.data(CalendarMonthModel::EntriesRole).value<QList<CalendarEntry>>();
    const QList<QRectF> dots = markerRects(option.rect, entries.size());
    for (qsizetype i = 0; i < dots.size(); ++i) {
        if (dots.at(i).adjusted(-kMarkerGap, -kMarkerGap, kMarkerGap, kMarkerGap).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), entryTypeLabel(entries.at(i).type), view);
            return true;
        }
    }
    QToolTip::hideText();
    return true;
}

// Both headers stretch so the cells fill the view. Selection is off because the model's
// SelectedRole marks the day, and Tab leaves the grid instead of walking its cells.
CalendarDayGrid::CalendarDayGrid(QWidget *parent)
    : QTableView(parent) {
    setObjectName(QStringLiteral("calendarDayGrid"));
    setAccessibleName(QStringLiteral("Kalender"));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new CalendarDayDelegate(this));
    setMinimumHeight(6 * 44 + 28);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
}

// Arrows only emit keyPressed with the key and its auto-repeat flag; the grid itself does not
// move, and moving the selection is left to whoever handles the signal.
void CalendarDayGrid::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        Q_EMIT keyPressed(event->key(), event->isAutoRepeat());
        // Taken here: passed on, the arrows would also scroll the page around the grid.
        event->accept();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

CalendarMonthView::CalendarMonthView(QWidget *parent)
    : QWidget(parent)
    , m_model(new CalendarMonthModel(this)) {
    setObjectName(QStringLiteral("calendarMonthView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    m_previous =
        new toolkit::IconButton(toolkit::glyphs::chevronLeft, QStringLiteral("Vorheriger Monat"), this);
    m_previous->setObjectName(QStringLiteral("calendarPreviousMonth"));
    m_next = new toolkit::IconButton(toolkit::glyphs::chevronRight, QStringLiteral("Nächster Monat"), this);
    m_next->setObjectName(QStringLiteral("calendarNextMonth"));
    m_title = makeStyledLabel(QString(), 17, QFont::DemiBold, toolkit::colors::onSurface(), this);
    m_title->setObjectName(QStringLiteral("calendarMonthTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(m_previous);
    header->addWidget(m_title, 1);
    header->addWidget(m_next);
    column->addLayout(header);
    m_grid = new CalendarDayGrid(this);
    m_grid->setModel(m_model);
    // The selected day is where the keyboard starts; it reads as focused only with the focus.
    toolkit::keepFocusStateTrue(m_grid);
    column->addWidget(m_grid, 1);

    connect(m_previous, &QAbstractButton::clicked, this, [this]() { stepMonth(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this]() { stepMonth(1); });
    // Clicks on disabled cells are ignored; any other click selects a one-day range with the same
    // start and end.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (!(m_model->flags(index) & Qt::ItemIsEnabled))
            return;
        const QDate day = index.data(CalendarMonthModel::DateRole).toDate();
        Q_EMIT daySelected(day, day);
    });
    connect(m_grid, &CalendarDayGrid::keyPressed, this, &CalendarMonthView::keyPressed);
}

void CalendarMonthView::setLoader(CalendarMonthModel::Loader loader) {
    m_model->setLoader(std::move(loader));
}

// An invalid focused date falls back to today and is clamped into the range. The keyboard place
// moves to the selected day only when that day is in the shown grid.
void CalendarMonthView::show(QDate focused, std::optional<QDate> selected, QDate today) {
    m_selected = selected;
    m_today = today;
    const QDate shown = clampToCalendarRange(focused.isValid() ? focused : today);
    m_model->show(shown, selected, today);
    if (selected) {
        const QModelIndex current = m_model->indexOf(*selected);
        if (current.isValid())
            toolkit::setKeyboardPlace(m_grid, current);
    }
    renderHeader();
}

void CalendarMonthView::reloadEntries() {
    m_model->reloadEntries();
}

// Clamps the target. If clamping lands back on the shown month, at either end of the range,
// nothing changes and no signal is sent. Selection and today stay as they were.
void CalendarMonthView::stepMonth(int months) {
    const QDate target = clampToCalendarRange(m_model->month().addMonths(months));
    if (QDate(target.year(), target.month(), 1) == m_model->month())
        return;
    m_model->show(target, m_selected, m_today);
    renderHeader();
    Q_EMIT monthChanged(target);
}

// Previous is enabled while the month's 1st is after calendarFirstDay(). Next is enabled while the
// following month's 1st is at or before calendarLastDay().
void CalendarMonthView::renderHeader() {
    const QDate month = m_model->month();
    m_title->setText(german().toString(month, QStringLiteral("MMMM yyyy")));
    m_previous->setEnabled(month > calendarFirstDay());
    m_next->setEnabled(month.addMonths(1) <= calendarLastDay());
}

} // namespace quorvel::app
