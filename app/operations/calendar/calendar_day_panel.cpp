/*
 * Shows one selected day. A stacked widget switches between a placeholder and a card. The card
 * holds the day's title and count, an error box, a collapsible per-technician BAE list, and either
 * the entry tiles or an empty state with a reset button. render() reads a DayPanelState, fills the
 * labels and pushes rows into two list models whose delegates paint tiles and rows from the model
 * data. fitLists() sizes both lists after every render, resize, compact switch and BAE toggle. In
 * compact form the entry list is fixed to the sum of its row heights, so only the surrounding page
 * scrolls. A theme callback set up in the constructor restyles the card, header icon and error
 * box.
 */
#include "app/operations/calendar/calendar_day_panel.h"

#include "app/operations/calendar/bae_planning.h"
#include "app/ui/themed_text.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/card.h"
#include "toolkit/widgets/keyboard_groups.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// Space left under each tile. sizeHint adds it to the row height, and paint and helpEvent cut it
// off the bottom of the item rect, so tiles stand apart without any list spacing.
constexpr int kTileGap = 10;
// Height of one detail line in a tile; the title line gets kLine + 2.
constexpr int kLine = 18;
// Fixed height of a technician row, used both by TechnicianBaeDelegate::sizeHint and by fitLists
// to size the BAE list.
constexpr int kBaeRow = 40;

// Takes a 0xRRGGBB value; setAlphaF then replaces whatever alpha fromRgb gave, so only opacity
// decides transparency.
QColor rgb(quint32 value, qreal opacity = 1.0) {
    QColor color = QColor::fromRgb(QRgb(value));
    color.setAlphaF(float(opacity));
    return color;
}

// The lines under an entry's title: its type, its BAE when it has one, its time.
QStringList tileLines(const CalendarEntry &entry) {
    // The type label always comes first and the time last, with the BAE line between them only
    // when entryBaeValue yields a value. A tile therefore has two or three detail lines, and
    // sizeHint grows with that count.
    QStringList lines{entryTypeLabel(entry.type)};
    if (const std::optional<qint64> bae = entryBaeValue(entry))
        lines.append(QStringLiteral("BAE: ") + QString::number(*bae));
    lines.append(entryTimeText(entry));
    return lines;
}

// Upper-casing makes the match case-insensitive. Any type other than SICK or HOLIDAY, including an
// empty one, gets the calendar glyph.
char32_t entryGlyph(const QString &type) {
    const QString upper = type.toUpper();
    if (upper == u"SICK")
        return glyphs::sick;
    if (upper == u"HOLIDAY")
        return glyphs::beachAccess;
    return glyphs::calendarToday;
}

// A 20 px square, 12 px in from the tile's right edge and centred vertically. For example, a tile
// with right edge 300 and centre y 50 gives (268, 40, 20, 20). paint draws the icon here and
// helpEvent hit-tests the same rect, so both stay in step through this function.
QRectF multiDayIconRect(const QRectF &tile) {
    return QRectF(tile.right() - 12 - 20, tile.center().y() - 10, 20, 20);
}

} // namespace

// A full reset rather than row inserts, so attached views drop every row and query sizes and data
// again.
void DayEntriesModel::setEntries(QList<CalendarEntry> entries) {
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int DayEntriesModel::rowCount(const QModelIndex &parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant DayEntriesModel::data(const QModelIndex &index, int role) const {
    // Rejects rows past the end, which a view may still ask for around a reset.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const CalendarEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.title;
    // The title, the same detail lines the tile paints, and the multi-day word when the tile shows
    // the multi-day icon, joined with commas. A screen reader thus hears what is drawn.
    case Qt::AccessibleTextRole: {
        QStringList parts{entry.title};
        parts.append(tileLines(entry));
        if (isMultiDayEntry(entry))
            parts.append(QStringLiteral("mehrtägig"));
        return parts.join(QStringLiteral(", "));
    }
    case EntryRole:
        // The whole entry travels in one variant; EntryTileDelegate reads it back with
        // value<CalendarEntry>().
        return QVariant::fromValue(entry);
    default:
        return {};
    }
}

// Paints a rounded tile tinted with the type's colour, with stronger border and fill opacities in
// a dark theme. On it go a focus ring, a round glyph badge at the top left, the elided title and
// the detail lines beside the badge, and the multi-day icon at the right when needed.
void EntryTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    const toolkit::ThemeData &theme = toolkit::currentTheme();
    const toolkit::ColorScheme c = theme.colors.resolved();
    const bool dark = theme.isDark();
    const auto entry = index.data(DayEntriesModel::EntryRole).value<CalendarEntry>();
    const quint32 color = entryTypeColor(entry.type);
    // The half-pixel inset puts the 1 px border on pixel centres. The extra kTileGap off the
    // bottom leaves empty the gap that sizeHint added.
    const QRectF tile = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5 - kTileGap);

    // save/restore keep this tile's pen, brush, font and hints from reaching the next item painted
    // with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(rgb(color, dark ? 0.35 : 0.25), 1));
    painter->setBrush(rgb(color, dark ? 0.12 : 0.10));
    painter->drawRoundedRect(tile, 12, 12);
    // The ring sits 1 px inside the border with radius 11, so it follows the tile's 12 px corners.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(c.primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(tile.adjusted(1, 1, -1, -1), 11, 11);
    }
    // A 36 px badge 12 px in from the top left. The 20 px glyph is drawn 10 px up and left of the
    // badge's centre, so it sits centred.
    const QRectF circle(tile.left() + 12, tile.top() + 12, 36, 36);
    painter->setPen(Qt::NoPen);
    painter->setBrush(rgb(color, 0.20));
    painter->drawEllipse(circle);
    // Rendered at the device's pixel ratio so the glyph stays sharp on high-density screens.
    const QPixmap glyph =
        toolkit::glyphPixmap(entryGlyph(entry.type), rgb(color), 20, painter->device()->devicePixelRatioF());
    painter->drawPixmap(QPointF(circle.center().x() - 10, circle.center().y() - 10), glyph);

    const bool multi = isMultiDayEntry(entry);
    const qreal left = circle.right() + 12;
    // Text stops 12 px short of the edge, or 44 px short (12 + 20 + 12) when the multi-day icon
    // takes the right side.
    const qreal right = tile.right() - (multi ? 44 : 12);
    QFont bold = styledFont(theme, 14, QFont::DemiBold);
    painter->setFont(bold);
    painter->setPen(c.onSurface);
    qreal y = tile.top() + 10;
    // Only the title is elided, to the width between the badge and the right margin.
    painter->drawText(QRectF(left, y, right - left, kLine + 2), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(bold).elidedText(entry.title, Qt::ElideRight, int(right - left)));
    // Detail lines start below the taller title line and step down by kLine each.
    y += kLine + 2;
    painter->setFont(styledFont(theme, 12, QFont::Normal));
    painter->setPen(toolkit::withOpacity(c.onSurface, 0.7));
    for (const QString &line : tileLines(entry)) {
        painter->drawText(QRectF(left, y, right - left, kLine), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += kLine;
    }
    if (multi) {
        const QRectF icon = multiDayIconRect(tile);
        painter->drawPixmap(icon.topLeft(), toolkit::glyphPixmap(glyphs::dateRange, rgb(color), 20,
                                                                 painter->device()->devicePixelRatioF()));
    }
    painter->restore();
}

// Height is 10 px padding, the title's kLine + 2, kLine per detail line and 10 px padding, at
// least 60, plus kTileGap. Three detail lines give 10 + 20 + 54 + 10 = 94, then 104. Two give 76,
// then 86.
QSize EntryTileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const {
    const auto entry = index.data(DayEntriesModel::EntryRole).value<CalendarEntry>();
    const int lines = int(tileLines(entry).size());
    return {280, std::max(60, 10 + kLine + 2 + lines * kLine + 10) + kTileGap};
}

// Shows the tooltip only over the multi-day icon; anywhere else any tooltip is hidden.
bool EntryTileDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                  const QStyleOptionViewItem &option, const QModelIndex &index) {
    const auto entry = index.data(DayEntriesModel::EntryRole).value<CalendarEntry>();
    // Removes the gap as paint does, so multiDayIconRect lands where the icon was drawn.
    const QRectF tile = QRectF(option.rect).adjusted(0, 0, 0, -kTileGap);
    if (event->type() == QEvent::ToolTip && isMultiDayEntry(entry) &&
        multiDayIconRect(tile).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("mehrtägig"), view);
        return true;
    }
    QToolTip::hideText();
    // Tooltip events off the icon still count as handled and never reach the base class. Other
    // help events go to it.
    return event->type() == QEvent::ToolTip || QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Same full-reset pattern as DayEntriesModel::setEntries.
void TechnicianBaeModel::setRows(QList<TechnicianBae> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TechnicianBaeModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TechnicianBaeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TechnicianBae &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case Qt::AccessibleTextRole:
        // Name plus value, so the spoken row carries the number shown in the pill.
        return QString(row.name + QStringLiteral(", BAE ") + QString::number(row.value));
    case Qt::UserRole:
        // The raw value; the delegate formats it with toLongLong.
        return row.value;
    default:
        return {};
    }
}

// Paints an avatar circle with initials at the left, a value pill at the right sized to the
// number, and the elided name between them.
void TechnicianBaeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const {
    const toolkit::ThemeData &theme = toolkit::currentTheme();
    const toolkit::ColorScheme c = theme.colors.resolved();
    const QString name = index.data(Qt::DisplayRole).toString();
    const QString value = QString::number(index.data(Qt::UserRole).toLongLong());
    const QRectF r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(c.primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
    }
    // A 28 px avatar 4 px from the left, centred in the row.
    const QRectF avatar(r.left() + 4, r.center().y() - 14, 28, 28);
    painter->setPen(Qt::NoPen);
    painter->setBrush(rgb(calendarAvatarColor(name), 0.9));
    painter->drawEllipse(avatar);
    painter->setPen(Qt::white);
    painter->setFont(styledFont(theme, 11, QFont::Bold));
    painter->drawText(avatar, Qt::AlignCenter, calendarInitials(name));

    const QFont bold = styledFont(theme, 13, QFont::Bold);
    // The pill is the value's advance plus 10 px each side. A value 16 px wide gives a 36 px pill,
    // placed 4 px from the right edge.
    const qreal pillWidth = QFontMetricsF(bold).horizontalAdvance(value) + 20;
    const QRectF pill(r.right() - 4 - pillWidth, r.center().y() - 12, pillWidth, 24);
    painter->setBrush(toolkit::withOpacity(c.primary, 0.12));
    painter->drawRoundedRect(pill, 12, 12);
    painter->setFont(bold);
    painter->setPen(c.primary);
    painter->drawText(pill, Qt::AlignCenter, value);

    // The name runs from 10 px right of the avatar to 8 px before the pill, hence the width
    // pill.left - avatar.right - 18.
    const QRectF text(avatar.right() + 10, r.top(), pill.left() - avatar.right() - 18, r.height());
    const QFont normal = styledFont(theme, 13, QFont::Normal);
    painter->setFont(normal);
    painter->setPen(c.onSurface);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(normal).elidedText(name, Qt::ElideRight, int(text.width())));
    painter->restore();
}

// The fixed height must match kBaeRow, which fitLists multiplies by the row count.
QSize TechnicianBaeDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    return {240, kBaeRow};
}

namespace {
// Shared setup for both lists: frameless and transparent, no selection or editing, per-pixel
// scrolling and no horizontal bar. Mouse tracking lets hover reach items without a pressed button.
QListView *makeList(QWidget *parent, const QString &name, const QString &accessibleName) {
    auto *list = new QListView(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    toolkit::keepFocusStateTrue(list); // its current item is only the keyboard's place
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows may differ in height, since tiles have two or three detail lines.
    list->setUniformItemSizes(false);
    list->setMouseTracking(true);
    list->viewport()->setAutoFillBackground(false);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    return list;
}
} // namespace

// Builds every child once; render afterwards only fills texts and models and toggles visibility.
// The placeholder is the stack's first page and the card its second.
CalendarDayPanel::CalendarDayPanel(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("calendarDayPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    // Shown whenever render gets no day.
    m_noDay = makeStyledLabel(QStringLiteral("Wähle einen Tag aus"), 15, QFont::Normal, onSurfaceAt(0.7));
    m_noDay->setObjectName(QStringLiteral("calendarNoDay"));
    m_noDay->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_noDay);

    // Created without a parent; it is reparented when added to the stack.
    m_card = new toolkit::Card;
    m_card->setObjectName(QStringLiteral("calendarDayCard"));
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = makeStyledLabel(QString(), 17, QFont::DemiBold, toolkit::colors::onSurface(), m_card);
    m_title->setObjectName(QStringLiteral("calendarDayTitle"));
    m_count = makeStyledLabel(QString(), 13, QFont::Normal, onSurfaceAt(0.7), m_card);
    m_count->setObjectName(QStringLiteral("calendarDayCount"));
    texts->addWidget(m_title);
    texts->addWidget(m_count);
    head->addLayout(texts, 1);
    auto *icon = new QLabel(m_card);
    // The first pixmap uses the theme current at construction. The icon is captured by the theme
    // callback below, which redraws it in the new primary colour.
    icon->setPixmap(toolkit::glyphPixmap(
        glyphs::calendarMonth, toolkit::currentTheme().colors.resolved().primary, 24, devicePixelRatioF()));
    head->addWidget(icon, 0, Qt::AlignTop);
    column->addLayout(head);

    // Hidden until render gets an error text. Its background and text colours come only from the
    // theme callback's style sheet.
    m_errorBox = new QFrame(m_card);
    m_errorBox->setObjectName(QStringLiteral("calendarDayErrorBox"));
    auto *errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(10, 10, 10, 10);
    errorRow->setSpacing(10);
    m_errorIcon = new QLabel(m_errorBox);
    m_errorIcon->setObjectName(QStringLiteral("calendarDayErrorIcon"));
    m_errorIcon->setFixedSize(20, 20);
    errorRow->addWidget(m_errorIcon, 0, Qt::AlignTop);
    m_error = new QLabel(m_errorBox);
    m_error->setObjectName(QStringLiteral("calendarDayError"));
    m_error->setWordWrap(true);
    errorRow->addWidget(m_error, 1);
    m_errorBox->hide();
    column->addWidget(m_errorBox);

    // A checkable flat button that opens and closes the BAE list. The day's total sits inside it
    // on the right, after a stretch.
    m_baeHeader = new QPushButton(QStringLiteral("BAE\u2011Planung"), m_card);
    m_baeHeader->setObjectName(QStringLiteral("baePlanningSection"));
    m_baeHeader->setCheckable(true);
    m_baeHeader->setChecked(false);
    m_baeHeader->setFlat(true);
    m_baeHeader->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; font-weight: 600; padding: 6px 4px; }"));
    auto *baeHead = new QHBoxLayout(m_baeHeader);
    baeHead->setContentsMargins(0, 0, 8, 0);
    baeHead->addStretch(1);
    m_baeTotal = makeStyledLabel(QString(), 15, QFont::Bold, toolkit::colors::primary(), m_baeHeader);
    m_baeTotal->setObjectName(QStringLiteral("baeDayTotal"));
    // Lets clicks on the total reach the button, so they toggle the section too.
    m_baeTotal->setAttribute(Qt::WA_TransparentForMouseEvents);
    baeHead->addWidget(m_baeTotal);
    column->addWidget(m_baeHeader);
    // Models are parented to the panel and delegates to their lists, so Qt deletes them with their
    // owners.
    m_baeModel = new TechnicianBaeModel(this);
    m_baeList = makeList(m_card, QStringLiteral("technicianBaeList"), QStringLiteral("BAE je Techniker"));
    m_baeList->setModel(m_baeModel);
    m_baeList->setItemDelegate(new TechnicianBaeDelegate(m_baeList));
    m_baeList->hide();
    column->addWidget(m_baeList);
    // The section starts closed (unchecked, list hidden). Each toggle shows or hides the list and
    // refits the heights.
    connect(m_baeHeader, &QAbstractButton::toggled, this, [this](bool open) {
        m_baeList->setVisible(open);
        fitLists();
    });

    m_empty = new QWidget(m_card);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(0, 12, 0, 12);
    m_emptyText = makeStyledLabel(QString(), 14, QFont::Normal, onSurfaceAt(0.7), m_empty);
    m_emptyText->setObjectName(QStringLiteral("calendarEmptyDay"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText);
    m_reset = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Filter zurücksetzen"),
                                  m_empty, glyphs::filterList);
    m_reset->setObjectName(QStringLiteral("calendarEmptyReset"));
    // Only forwarded as resetRequested; the panel clears no filter itself.
    connect(m_reset, &QAbstractButton::clicked, this, &CalendarDayPanel::resetRequested);
    emptyColumn->addWidget(m_reset, 0, Qt::AlignHCenter);
    // Without entries the empty state takes the spare height below its
    // texts, so the lines above keep theirs.
    emptyColumn->addStretch(1);
    // Both m_empty and the entry list take stretch 1. render keeps exactly one of them visible,
    // and that one gets the spare height.
    column->addWidget(m_empty, 1);

    m_entriesModel = new DayEntriesModel(this);
    m_entryList = makeList(m_card, QStringLiteral("calendarEntryList"), QStringLiteral("Termine"));
    m_entryList->setModel(m_entriesModel);
    m_entryList->setItemDelegate(new EntryTileDelegate(m_entryList));
    column->addWidget(m_entryList, 1);
    m_stack->addWidget(m_card);

    // In a dark theme the card gets elevation 0, otherwise 2. The error box's style sheet is
    // rebuilt from the resolved scheme, with the container colour at 40% opacity and the labels
    // transparent so the box shows through them.
    toolkit::onThemeChanged(this, [this, icon](const toolkit::ThemeData &theme) {
        m_card->setElevation(theme.isDark() ? 0 : 2);
        const toolkit::ColorScheme c = theme.colors.resolved();
        icon->setPixmap(toolkit::glyphPixmap(glyphs::calendarMonth, c.primary, 24, devicePixelRatioF()));
        m_errorBox->setStyleSheet(
            QStringLiteral("QFrame#calendarDayErrorBox { background: %1; border-radius: 10px; }"
                           "QLabel { background: transparent; color: %2; }")
                .arg(toolkit::cssColor(toolkit::withOpacity(c.errorContainer, 0.4)),
                     toolkit::cssColor(c.onErrorContainer)));
        m_errorIcon->setPixmap(toolkit::glyphPixmap(glyphs::errorOutline, c.onErrorContainer, 20,
                                                    m_errorIcon->devicePixelRatioF()));
    });
}

// Does nothing when the mode is unchanged. Compact turns off the entry list's own scroll bar,
// because fitLists then makes the list tall enough for all its rows.
void CalendarDayPanel::setCompact(bool compact) {
    if (compact == m_compact)
        return;
    m_compact = compact;
    m_entryList->setVerticalScrollBarPolicy(compact ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitLists();
}

// With no day, only the stack flips to the placeholder and the card keeps its previous contents.
// Otherwise every label, both models and the visibilities are refreshed from the state.
void CalendarDayPanel::render(const DayPanelState &state) {
    if (!state.day) {
        m_stack->setCurrentWidget(m_noDay);
        return;
    }
    m_stack->setCurrentWidget(m_card);
    m_title->setText(dayPanelTitle(*state.day));
    m_count->setText(entryCountText(state.entries.size()));
    // Visibility follows whether errorText is present, not whether it is empty, so an empty string
    // still shows the box.
    m_errorBox->setVisible(state.errorText.has_value());
    m_error->setText(state.errorText.value_or(QString()));
    // The total and the per-technician rows come from the same entries the tiles show, so any
    // filter applied to them affects these too.
    m_baeTotal->setText(QString::number(dayBaeTotal(state.entries)));
    m_baeModel->setRows(technicianBaeList(state.entries, state.accounts));
    const bool empty = state.entries.isEmpty();
    m_empty->setVisible(empty);
    // The empty text depends only on filtersActive and is set even when entries exist; the reset
    // button appears only with active filters.
    m_emptyText->setText(emptyDayText(state.filtersActive));
    m_reset->setVisible(state.filtersActive);
    m_entryList->setVisible(!empty);
    // The model is filled before fitLists, so the compact height is measured from the new rows.
    m_entriesModel->setEntries(state.entries);
    fitLists();
}

// The non-compact BAE limit depends on the panel's height, so every resize refits.
void CalendarDayPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitLists();
}

void CalendarDayPanel::fitLists() {
    // The BAE list takes its rows' height up to a limit that follows the
    // panel's height (the compact panel has no bound of its own: 320 px).
    const int limit = m_compact ? 320 : calendarBaeListMaxHeight(height());
    // Rows times 40 plus 4, capped by the limit. Three rows give 124. Ten rows in compact give
    // 404, cut to 320.
    m_baeList->setFixedHeight(std::min(limit, int(m_baeModel->rows().size()) * kBaeRow + 4));
    if (m_compact) {
        // Sums each row's size hint, gap included, and fixes the list to that. Tiles of 104 and 86
        // give 194 px, so the list never needs to scroll and the page does instead.
        int total = 0;
        for (int row = 0; row < m_entriesModel->rowCount(); ++row)
            total += m_entryList->sizeHintForRow(row);
        m_entryList->setFixedHeight(total + 4);
    } else {
        // Undoes a fixed height left by compact mode: at least 120 px and no maximum, so the
        // layout stretch decides.
        m_entryList->setMinimumHeight(120);
        m_entryList->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

} // namespace quorvel::app
