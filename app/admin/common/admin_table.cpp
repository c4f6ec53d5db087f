/*
 * Builds the admin pages' data table from three parts: a header that paints its own sections with
 * a sort arrow and a keyboard cursor, a delegate that paints each cell according to the CellKind
 * and other roles the model returns, and the view that owns both, sets the column widths and
 * handles keys. Clicks, key presses and accessibility actions on a cell's icon buttons all go
 * through AdminTableView::pressButton, which emits buttonPressed; sortable header taps emit
 * sortTapped. The view's focused button index and column spacing are shared state that the
 * delegate reads while painting. Measuring helpers with caches give the widths for
 * setColumnLayout, and the view registers an accessible interface for each button that the
 * keyboard reaches.
 */
#include "app/admin/common/admin_table.h"

#include "app/admin/common/admin_surface.h"
#include "app/ui/themed_text.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/accessibility.h"
#include "toolkit/widgets/data_table.h"
#include "toolkit/widgets/keyboard_groups.h"

#include <QAccessibleInterface>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QTime>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace quorvel::app::admin {

using toolkit::currentTheme;
using toolkit::ThemeData;

namespace {

constexpr int kArrowSize = 18;
constexpr int kArrowGap = 4;
constexpr int kStatusGlyph = 16;
constexpr int kStatusGap = 6;
constexpr int kDot = 8;
constexpr int kDotGap = 8;
constexpr int kChipGap = 6;
constexpr int kChipPadX = 8;
constexpr int kChipPadY = 4;
constexpr int kChipRadius = 10;
// Each icon button takes a 48 px slot holding a 40 px circle, which leaves 4 px on each side.
constexpr int kButtonSlot = 48;
constexpr int kButtonDiameter = 40;
constexpr int kButtonGlyph = 20;
constexpr int kBadgeGap = 8;
constexpr int kSpinner = 20;
const QSize kBadgePadding(10, 6);

// The badge pill's text: 12 px, semi-bold, in the theme's font.
QFont badgeFont() {
    return styledFont(currentTheme(), 12, QFont::DemiBold);
}

// A busy cell shows a spinner in place of its buttons, and its buttons can be neither hit nor
// focused.
bool isBusy(const QModelIndex &index) {
    return index.data(roles::Busy).toBool();
}

// A cell without a CellKind role is painted as plain text.
CellKind kindOf(const QModelIndex &index) {
    const QVariant kind = index.data(roles::CellKind);
    return kind.isValid() ? CellKind(kind.toInt()) : CellKind::Text;
}

QColor mutedText(const ThemeData &t) {
    return t.colors.onSurfaceVariant;
}

// The theme's data-table cell colour if it sets one, otherwise onSurface.
QColor cellText(const ThemeData &t) {
    return t.dataTable.cellText.color.isValid() ? t.dataTable.cellText.color : t.colors.onSurface;
}

qreal textWidth(const QString &text, const QFont &font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

QStringList buttonLabels(const QModelIndex &index) {
    return index.data(roles::ButtonLabels).toStringList();
}

// Chips laid out from the content's left edge; the last rect is the "+N" chip when there is one.
QList<QRect> chipRects(const QRect &content, const QModelIndex &index) {
    // Each chip is its text's advance plus 8 px on each side, with 6 px between chips, and all
    // chips are centred vertically; e.g. texts 7 px and 12 px wide give widths 23 and 28, at x 0
    // and 29. Nothing here limits the chips to the content width; paint clips them.
    const QFont font = tableFont(TableText::SmallStrong);
    const QFontMetrics metrics(font);
    QStringList labels = index.data(roles::Chips).toStringList();
    const QString more = index.data(roles::MoreChip).toString();
    if (!more.isEmpty())
        labels.append(more);
    const int height = metrics.height() + 2 * kChipPadY;
    const int top = content.top() + (content.height() - height) / 2;
    QList<QRect> rects;
    int x = content.left();
    for (const QString &label : labels) {
        const int width = int(std::ceil(metrics.horizontalAdvance(label))) + 2 * kChipPadX;
        rects.append(QRect(x, top, width, height));
        x += width + kChipGap;
    }
    return rects;
}

} // namespace

// Turns each TableText style into a font from the current theme, so the result changes when the
// theme does.
QFont tableFont(TableText style) {
    const ThemeData &t = currentTheme();
    switch (style) {
    case TableText::Header:
        return t.dataTable.headingText.font(t.fontFamily);
    case TableText::Body:
        return t.textTheme.bodyMedium.font(t.fontFamily);
    case TableText::BodyStrong:
        return t.textTheme.bodyMedium.withWeight(QFont::DemiBold).font(t.fontFamily);
    case TableText::Small:
        return t.textTheme.bodySmall.font(t.fontFamily);
    case TableText::SmallStrong:
        return t.textTheme.bodySmall.withWeight(QFont::DemiBold).font(t.fontFamily);
    }
    return {};
}

// A snapshot of one font for each style, taken from the theme at the moment of the call.
TableFonts TableFonts::current() {
    return {{tableFont(TableText::Header), tableFont(TableText::Body), tableFont(TableText::BodyStrong),
             tableFont(TableText::Small), tableFont(TableText::SmallStrong)}};
}

// Builds one QFontMetricsF per font, in the order of the list it is given.
TableTextMeasure::TableTextMeasure(const TableFonts &fonts) {
    m_metrics.reserve(fonts.fonts.size());
    for (const QFont &font : fonts.fonts) {
        // A font of this thread's own: a copy would share its engine cache
        // with the UI thread's fonts.
        QFont own;
        // The font is rebuilt from its text description, so the new object is made here and is not
        // a copy.
        own.fromString(font.toString());
        m_metrics.emplace_back(own);
    }
}

// Finds out whether every digit alone is as wide as "0" and every two-digit pair is as wide as
// "00", which means there is no per-digit width or kerning. The loops stop at the first mismatch.
// When they pass, width() can key its cache by a text's shape and ignore its actual digits.
TableTextWidths::TableTextWidths(const TableTextMeasure &measure, TableText style)
    : m_measure(&measure)
    , m_style(style) {
    const qreal one = measure.width(QStringLiteral("0"), style);
    const qreal two = measure.width(QStringLiteral("00"), style);
    for (char16_t a = u'0'; a <= u'9' && m_digitsAlike; ++a) {
        m_digitsAlike = measure.width(QString(QChar(a)), style) == one;
        for (char16_t b = u'0'; b <= u'9' && m_digitsAlike; ++b)
            m_digitsAlike = measure.width(QString(QChar(a)) + QChar(b), style) == two;
    }
}

// For one non-digit character, checks that each digit next to it, on either side, gives the same
// width as "0" in that position, so replacing digits does not change the measured width. The
// answer is cached per character.
bool TableTextWidths::digitsAlikeBeside(QChar sign) {
    const auto known = m_signs.constFind(sign);
    if (known != m_signs.cend())
        return *known;
    const qreal before = m_measure->width(QString(sign) + u'0', m_style);
    const qreal after = m_measure->width(u'0' + QString(sign), m_style);
    bool alike = true;
    for (char16_t digit = u'1'; digit <= u'9' && alike; ++digit) {
        alike = m_measure->width(QString(sign) + QChar(digit), m_style) == before &&
                m_measure->width(QChar(digit) + QString(sign), m_style) == after;
    }
    m_signs.insert(sign, alike);
    return alike;
}

// The cache key replaces each digit with '0', e.g. "12:30" and "09:45" share the key "00:00" and
// are measured once. If the digits differ in width, or any other character in the text kerns
// differently next to digits, the exact text is used as the key. Measured widths are kept for as
// long as this object lives.
qreal TableTextWidths::width(const QString &text) {
    QString key = text;
    bool byShape = m_digitsAlike;
    bool hasDigit = false;
    for (QChar &c : key) {
        if (c >= u'0' && c <= u'9') {
            c = u'0';
            hasDigit = true;
        }
    }
    if (hasDigit && byShape) {
        for (const QChar c : std::as_const(key)) {
            if (c != u'0' && !digitsAlikeBeside(c)) {
                byShape = false;
                break;
            }
        }
    }
    // The digits were already replaced in place, so the original text has to be restored here.
    if (hasDigit && !byShape)
        key = text;
    const auto it = m_widths.constFind(key);
    if (it != m_widths.cend())
        return *it;
    const qreal width = m_measure->width(key, m_style);
    m_widths.insert(key, width);
    return width;
}

// Measures with a fresh metrics object and the theme's current font, with no caching.
qreal measureTableText(const QString &text, TableText style) {
    return textWidth(text, tableFont(style));
}

TableSpacing themeTableSpacing() {
    const toolkit::DataTableStyle &d = currentTheme().dataTable;
    return {qreal(d.horizontalMargin), qreal(d.columnSpacing)};
}

// Room for the buttons and the optional badge, without the column insets, which setColumnLayout
// adds. E.g. two buttons and no badge give 96; with a badge pill w px wide, 96 + 8 + w.
qreal iconButtonCellWidth(int buttons, const QString &badge) {
    qreal width = buttons * kButtonSlot;
    if (!badge.isEmpty())
        width += kBadgeGap + pillSize(badge, badgeFont(), kBadgePadding).width();
    return width;
}

// The model side of an icon-button cell: glyphs are stored as uint because a QVariantList cannot
// hold char32_t, and the delegate reads them back with toUInt. The labels are the tooltips and,
// joined with ", ", the cell's accessible text. Any other role gives an invalid QVariant, so the
// delegate uses its defaults.
QVariant iconButtonCellData(int role, const QList<CellButton> &buttons) {
    QStringList labels;
    for (const CellButton &button : buttons)
        labels.append(button.label);
    switch (role) {
    case roles::CellKind:
        return int(CellKind::IconButtons);
    case roles::ButtonGlyphs: {
        QVariantList glyphs;
        for (const CellButton &button : buttons)
            glyphs.append(uint(button.glyph));
        return glyphs;
    }
    case roles::ButtonLabels:
        return labels;
    case Qt::AccessibleTextRole:
        return labels.join(QStringLiteral(", "));
    default:
        return {};
    }
}

// Always includes room for the sort arrow, so a column's width does not depend on whether it is
// the sorted one.
qreal measureHeaderLabel(const QString &text) {
    return measureTableText(text, TableText::Header) + kArrowGap + kArrowSize;
}

// Outer columns get the table margin on their outer side, and every other side gets half the
// column spacing. E.g. margin 24 and spacing 56: the first column gets {24, 28}, a middle one {28,
// 28}, the last {28, 24}, and a table with one column {24, 24}.
QPair<int, int> tableColumnInsets(int column, int columnCount, TableSpacing spacing) {
    const int half = int(std::lround(spacing.columnSpacing / 2));
    const int margin = int(std::lround(spacing.margin));
    return {column == 0 ? margin : half, column == columnCount - 1 ? margin : half};
}

// --- Header ---

AdminHeaderView::AdminHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("adminTableHeader"));
    setSectionsClickable(true);
    setHighlightSections(false);
    // Fixed sections: widths come only from AdminTableView::setColumnLayout, never from dragging.
    setSectionResizeMode(QHeaderView::Fixed);
    setStretchLastSection(false);
    setFocusPolicy(Qt::StrongFocus);
    // A mouse click also moves the keyboard cursor, so the focus ring is on the clicked section
    // when the keyboard is used next.
    connect(this, &QHeaderView::sectionClicked, this, [this](int section) {
        m_keyboardSection = section;
        tap(section);
    });
}

void AdminHeaderView::setSortState(SortState sort) {
    // An unchanged sort state skips the repaint.
    if (sort == m_sort)
        return;
    m_sort = sort;
    viewport()->update();
}

void AdminHeaderView::setSpacing(TableSpacing spacing) {
    m_spacing = spacing;
    viewport()->update();
}

bool AdminHeaderView::isSortable(int section) const {
    // Sortability comes from the model's header data under the Sortable role; without a model no
    // column can sort.
    return model() && model()->headerData(section, Qt::Horizontal, roles::Sortable).toBool();
}

void AdminHeaderView::tap(int section) {
    // Taps on columns that cannot sort emit nothing.
    if (isSortable(section))
        Q_EMIT sortTapped(section);
}

void AdminHeaderView::moveKeyboardSection(int step) {
    const int sections = count();
    if (sections == 0)
        return;
    // The cursor is clamped, not wrapped, at both ends. A step of 0 (on focus-in) just keeps it in
    // range after the section count changes and refreshes the accessible name with the section's
    // label.
    m_keyboardSection = std::clamp(m_keyboardSection + step, 0, sections - 1);
    if (model())
        setAccessibleName(model()->headerData(m_keyboardSection, Qt::Horizontal).toString());
    viewport()->update();
}

void AdminHeaderView::focusInEvent(QFocusEvent *event) {
    QHeaderView::focusInEvent(event);
    moveKeyboardSection(0);
}

// Left and Right move the keyboard cursor and Space, Return and Enter tap its section; every other
// key goes to QHeaderView.
void AdminHeaderView::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveKeyboardSection(-1);
        return;
    case Qt::Key_Right:
        moveKeyboardSection(1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tap(m_keyboardSection);
        return;
    default:
        QHeaderView::keyPressEvent(event);
    }
}

QSize AdminHeaderView::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // The height always comes from the theme, whatever the contents would need.
    size.setHeight(currentTheme().dataTable.headingHeight);
    return size;
}

void AdminHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
    if (!rect.isValid() || !model())
        return;
    const ThemeData &t = currentTheme();
    painter->save();
    const QColor background = t.dataTable.headingBackground;
    painter->fillRect(rect, background.isValid() ? background : t.colors.surface);
    const QColor color =
        t.dataTable.headingText.color.isValid() ? t.dataTable.headingText.color : t.colors.onSurface;
    const auto [left, right] = tableColumnInsets(logicalIndex, count(), m_spacing);
    QRect content = rect.adjusted(left, 0, -right, 0);
    const QString label = model()->headerData(logicalIndex, Qt::Horizontal).toString();
    const QFont font = tableFont(TableText::Header);
    // Only the sorted column, and only when it can sort, gives up room to the arrow and shows it.
    const bool sorted = logicalIndex == m_sort.column && isSortable(logicalIndex);
    const int textRoom = sorted ? std::max(0, content.width() - kArrowSize - kArrowGap) : content.width();
    const QString shown = QFontMetrics(font).elidedText(label, Qt::ElideRight, textRoom);
    painter->setFont(font);
    painter->setPen(color);
    // A right-aligned column's label ends where its cells end; its arrow goes in front.
    const QVariant alignment = model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole);
    const bool trailing = alignment.isValid() && (Qt::Alignment(alignment.toInt()) & Qt::AlignRight);
    const int shownWidth = int(std::ceil(QFontMetricsF(font).horizontalAdvance(shown)));
    // A right-aligned label gets a text box that ends at the content's right edge, so it lines up
    // with its cells.
    const QRect textRect(trailing ? content.right() + 1 - textRoom : content.left(), content.top(), textRoom,
                         content.height());
    painter->drawText(
        textRect, (trailing ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (sorted) {
        // E.g. content from x 0 to 99 with 40 px of shown text: a left-aligned arrow starts at 0 +
        // 40 + 4 = 44, a right-aligned one at 100 - 40 - 4 - 18 = 38, to the left of the text.
        const int x = trailing ? content.right() + 1 - shownWidth - kArrowGap - kArrowSize
                               : content.left() + shownWidth + kArrowGap;
        const QPixmap arrow = toolkit::glyphPixmap(m_sort.ascending ? toolkit::glyphs::arrowUpward
                                                                    : toolkit::glyphs::arrowDownward,
                                                   color, kArrowSize, painter->device()->devicePixelRatioF());
        painter->drawPixmap(x, content.top() + (content.height() - kArrowSize) / 2, arrow);
    }
    // The keyboard ring is drawn only while the header has focus, inset 2 px at the sides and 4 px
    // at the top and bottom.
    if (hasFocus() && logicalIndex == m_keyboardSection) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(t.focusRing.isValid() ? t.focusRing : t.colors.primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(rect).adjusted(2, 4, -2, -4), 6, 6);
    }
    painter->restore();
}

// --- Cells ---

AdminCellDelegate::AdminCellDelegate(AdminTableView *view)
    : QStyledItemDelegate(view)
    , m_view(view) {
    // Both caches depend on the theme's fonts, so a theme change empties them and they are filled
    // again on demand.
    toolkit::onThemeChanged(this, [this](const ThemeData &) {
        m_fonts = {};
        m_elided.clear();
    });
}

// Builds each style's font the first time it is asked for; the returned reference points into
// m_fonts and stays valid until the next theme change.
const QFont &AdminCellDelegate::font(TableText style) const {
    std::optional<QFont> &font = m_fonts.at(std::size_t(style));
    if (!font)
        font = tableFont(style);
    return *font;
}

void AdminCellDelegate::drawElided(QPainter *painter, const QRect &rect, const QString &text, TableText style,
                                   const QColor &color, Qt::Alignment alignment) const {
    // Enough for every cell of many screens of rows; past it, the texts are laid out anew.
    constexpr qsizetype kKeptTexts = 8192;
    const QFont &shownFont = font(style);
    ElideKey key{text, int(style), rect.width()};
    auto known = m_elided.constFind(key);
    if (known == m_elided.cend()) {
        if (m_elided.size() >= kKeptTexts)
            m_elided.clear();
        known = m_elided.insert(std::move(key),
                                QFontMetrics(shownFont).elidedText(text, Qt::ElideRight, rect.width()));
    }
    painter->setFont(shownFont);
    painter->setPen(color);
    painter->drawText(rect, int(alignment | Qt::TextSingleLine), *known);
}

QRect AdminCellDelegate::contentRect(const QRect &cell, int column) const {
    // The cell less the same column insets that the header and setColumnLayout use, so text,
    // header and widths line up.
    const auto [left, right] = m_view->columnInsets(column);
    return cell.adjusted(left, 0, -right, 0);
}

QList<QRect> AdminCellDelegate::buttonRects(const QRect &cell, const QModelIndex &index) const {
    const QRect content = contentRect(cell, index.column());
    // A busy cell gives no rects, so it paints no buttons and clicks and tooltips find none.
    const qsizetype count = isBusy(index) ? 0 : index.data(roles::ButtonGlyphs).toList().size();
    QList<QRect> rects;
    for (qsizetype i = 0; i < count; ++i) {
        // Button i sits in slot i from the content's left edge, e.g. with content starting at 24,
        // button 1's circle starts at 24 + 48 + 4 = 76.
        const int slot = content.left() + int(i) * kButtonSlot;
        rects.append(QRect(slot + (kButtonSlot - kButtonDiameter) / 2,
                           content.top() + (content.height() - kButtonDiameter) / 2, kButtonDiameter,
                           kButtonDiameter));
    }
    return rects;
}

QRect AdminCellDelegate::moreChipRect(const QRect &cell, const QModelIndex &index) const {
    // An empty rect when the cell has no "+N" chip; otherwise the last chip from chipRects.
    if (index.data(roles::MoreChip).toString().isEmpty())
        return {};
    const QList<QRect> rects = chipRects(contentRect(cell, index.column()), index);
    return rects.isEmpty() ? QRect() : rects.last();
}

QSize AdminCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Rows are at least the theme's minimum row height.
    size.setHeight(std::max(size.height(), currentTheme().dataTable.rowMinHeight));
    return size;
}

void AdminCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const {
    const ThemeData &t = currentTheme();
    painter->save();
    // The row's background (hover, selection) as the style draws it, without text.
    // Only what the panel reads: the cell's texts and icon stay unasked here.
    QStyleOptionViewItem base = option;
    base.index = index;
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        base.backgroundBrush = qvariant_cast<QBrush>(background);
    // Text and icon are cleared and focus removed so the style paints only the background; this
    // delegate draws the content and its own focus ring below.
    base.text.clear();
    base.icon = QIcon();
    base.state &= ~QStyle::State_HasFocus;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &base, painter, widget);

    const QRect content = contentRect(option.rect, index.column());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant accentValue = index.data(roles::Accent);
    const QColor accent = accentValue.isValid() ? accentValue.value<QColor>() : QColor();
    painter->setRenderHint(QPainter::Antialiasing);

    switch (kindOf(index)) {
    case CellKind::Text: {
        const QVariant align = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment alignment =
            align.isValid() ? Qt::Alignment(align.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
        drawElided(painter, content, text, TableText::Body, cellText(t), alignment);
        break;
    }
    case CellKind::TwoLine: {
        const int h1 = QFontMetrics(font(TableText::BodyStrong)).height();
        const int h2 = QFontMetrics(font(TableText::Small)).height();
        // Two lines with a 2 px gap, centred as a block; e.g. line heights 20 and 16 in a 52 px
        // cell start 7 px below the top.
        const int top = content.top() + (content.height() - (h1 + 2 + h2)) / 2;
        drawElided(painter, QRect(content.left(), top, content.width(), h1), text, TableText::BodyStrong,
                   cellText(t));
        drawElided(painter, QRect(content.left(), top + h1 + 2, content.width(), h2),
                   index.data(roles::SecondLine).toString(), TableText::Small, mutedText(t));
        break;
    }
    case CellKind::Status: {
        const QColor color = accent.isValid() ? accent : mutedText(t);
        // A glyph of 0 means no icon, and the text then starts at the content's left edge.
        const char32_t glyph = char32_t(index.data(roles::Glyph).toUInt());
        int x = content.left();
        if (glyph != 0) {
            painter->drawPixmap(
                x, content.top() + (content.height() - kStatusGlyph) / 2,
                toolkit::glyphPixmap(glyph, color, kStatusGlyph, painter->device()->devicePixelRatioF()));
            x += kStatusGlyph + kStatusGap;
        }
        // When the icon leaves no room, the width is clamped at zero instead of going negative.
        drawElided(painter, QRect(x, content.top(), std::max(0, content.right() + 1 - x), content.height()),
                   text, TableText::SmallStrong, color);
        break;
    }
    case CellKind::Dot: {
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent.isValid() ? accent : mutedText(t));
        const QVariant diameterValue = index.data(roles::DotDiameter);
        // The diameter comes from the DotDiameter role, or 8 px without it, and the text starts 8
        // px after the dot.
        const int dot = diameterValue.isValid() ? diameterValue.toInt() : kDot;
        painter->drawEllipse(QRectF(content.left(), content.center().y() - dot / 2.0 + 0.5, dot, dot));
        const int x = content.left() + dot + kDotGap;
        drawElided(painter, QRect(x, content.top(), std::max(0, content.right() + 1 - x), content.height()),
                   text, TableText::Body, cellText(t));
        break;
    }
    case CellKind::Chips: {
        const QList<QRect> rects = chipRects(content, index);
        // A cell without chips shows a dash in the muted colour.
        if (rects.isEmpty()) {
            drawElided(painter, content, QStringLiteral("—"), TableText::Small, mutedText(t));
            break;
        }
        // Labels are gathered in the same order as chipRects, with "+N" last, so index i of both
        // lists refers to the same chip.
        QStringList labels = index.data(roles::Chips).toStringList();
        const QString more = index.data(roles::MoreChip).toString();
        if (!more.isEmpty())
            labels.append(more);
        // Chips that run past the column's content are cut at its edge.
        painter->setClipRect(content);
        for (qsizetype i = 0; i < rects.size(); ++i) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(t.colors.surfaceContainerHighest);
            painter->drawRoundedRect(rects.at(i), kChipRadius, kChipRadius);
            drawElided(painter, rects.at(i), labels.at(i), TableText::SmallStrong, mutedText(t),
                       Qt::AlignCenter);
        }
        break;
    }
    case CellKind::IconButtons: {
        const QVariantList glyphList = index.data(roles::ButtonGlyphs).toList();
        const QList<QRect> rects = buttonRects(option.rect, index);
        // Paint gets no mouse event, so the hover circle comes from the cursor's current position;
        // editorEvent repaints the cell on each move so it follows.
        const QPoint mouse = m_view->viewport()->mapFromGlobal(QCursor::pos());
        const bool keyboardHere = m_view->hasFocus() && m_view->currentIndex() == index;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            const QRect r = rects.at(i);
            const QColor iconColor =
                t.iconButton.color.isValid() ? t.iconButton.color : t.colors.onSurfaceVariant;
            if ((option.state & QStyle::State_MouseOver) && r.contains(mouse)) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(toolkit::withOpacity(iconColor, t.iconButton.states.hover));
                painter->drawEllipse(r);
            }
            // The keyboard ring marks the view's focused button, only in the current cell and only
            // while the view has focus.
            if (keyboardHere && i == m_view->focusedButton()) {
                painter->setPen(QPen(t.focusRing.isValid() ? t.focusRing : t.colors.primary, 2));
                painter->setBrush(Qt::NoBrush);
                painter->drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));
            }
            painter->drawPixmap(r.left() + (r.width() - kButtonGlyph) / 2,
                                r.top() + (r.height() - kButtonGlyph) / 2,
                                toolkit::glyphPixmap(char32_t(glyphList.at(i).toUInt()), iconColor,
                                                     kButtonGlyph, painter->device()->devicePixelRatioF()));
        }
        // The badge position counts every glyph, even when busy hides them, so the badge does not
        // move while the cell is busy.
        int x = content.left() + int(glyphList.size()) * kButtonSlot;
        if (isBusy(index)) {
            // A turning arc; the page repaints the view while it is busy.
            const QRectF arc(content.left() + (kButtonSlot - kSpinner) / 2.0 + 1,
                             content.top() + (content.height() - kSpinner) / 2.0 + 1, kSpinner - 2,
                             kSpinner - 2);
            // The angle follows the clock, one turn a second; e.g. 250 ms gives 90°. Qt measures
            // arcs in sixteenths of a degree, and the negative start turns it clockwise.
            const int turn = int(QTime::currentTime().msecsSinceStartOfDay() % 1000) * 360 / 1000;
            painter->setPen(QPen(t.colors.primary, 2, Qt::SolidLine, Qt::RoundCap));
            painter->setBrush(Qt::NoBrush);
            painter->drawArc(arc, -turn * 16, 270 * 16);
        }
        const QString badge = index.data(roles::Badge).toString();
        if (!badge.isEmpty()) {
            const QFont font = badgeFont();
            const QSize size = pillSize(badge, font, kBadgePadding);
            x += kBadgeGap;
            // The badge pill follows the buttons after an 8 px gap, in the primary colour on a 14%
            // fill.
            paintPill(
                *painter,
                QRect(x, content.top() + (content.height() - size.height()) / 2, size.width(), size.height()),
                badge, font, t.colors.primary, 0.14);
        }
        break;
    }
    }

    // Keyboard focus on a cell other than buttons: a ring around the cell.
    if ((option.state & QStyle::State_HasFocus) && m_view->hasFocus() &&
        kindOf(index) != CellKind::IconButtons) {
        // Clipping is switched off so the chips' clip does not cut the ring.
        painter->setClipping(false);
        painter->setPen(QPen(t.focusRing.isValid() ? t.focusRing : t.colors.primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option.rect).adjusted(2, 4, -2, -4), 6, 6);
    }
    painter->restore();
}

bool AdminCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (kindOf(index) == CellKind::IconButtons) {
        if (event->type() == QEvent::MouseMove) {
            // Only the cell under the mouse is repainted, so its hover circle follows the cursor.
            m_view->viewport()->update(option.rect);
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            const QList<QRect> rects = buttonRects(option.rect, index);
            for (qsizetype i = 0; i < rects.size(); ++i) {
                // A left-button release inside a button presses it and consumes the event; outside
                // every button it goes on to the base delegate.
                if (rects.at(i).contains(mouse->position().toPoint())) {
                    m_view->pressButton(index, int(i));
                    return true;
                }
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool AdminCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                  const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (kindOf(index) == CellKind::IconButtons) {
        const QList<QRect> rects = buttonRects(option.rect, index);
        const QStringList labels = buttonLabels(index);
        // Shows the label of the button under the cursor, kept while the cursor stays inside that
        // button.
        for (qsizetype i = 0; i < rects.size() && i < labels.size(); ++i) {
            if (rects.at(i).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), labels.at(i), view, rects.at(i));
                return true;
            }
        }
    }
    // Over the "+N" chip the event is accepted without showing anything, because the view's 300 ms
    // timer shows that tooltip.
    if (kindOf(index) == CellKind::Chips && moreChipRect(option.rect, index).contains(event->pos()))
        return true; // the view shows this one after its own delay
    // Anywhere else no tooltip is wanted: an open one is hidden and the event is ignored.
    QToolTip::hideText();
    event->ignore();
    return true;
}

// --- Accessibility of the icon buttons ---

namespace {

// One button of an icon-button cell as a screen reader meets it: a push
// button named by its label, standing in its cell. The cell is painted, so
// the view makes these and tells the reader when the keyboard moves to one.
class CellButtonInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The view is held by a QPointer and the cell by a persistent index, so the interface turns
    // invalid when the view is destroyed or the row is removed.
    CellButtonInterface(AdminTableView *view, const QModelIndex &index, int button)
        : m_view(view)
        , m_index(index)
        , m_button(button) {}

    bool isValid() const override { return m_view && m_index.isValid(); }
    // No QObject stands behind a painted button.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override {
        QAccessibleInterface *table = m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
        QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
        // The parent is the table's accessible interface for the button's cell.
        return cells && m_index.isValid() ? cells->cellAt(m_index.row(), m_index.column()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !m_index.isValid())
            return {};
        // value() gives an empty name when the button index is past the label list.
        return m_index.data(roles::ButtonLabels).toStringList().value(m_button);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // Global screen coordinates, taken from the same rects the delegate paints with; a busy
        // cell has none, so the rect is empty.
        const QRect r =
            m_view->cellDelegate()->buttonRects(m_view->visualRect(m_index), m_index).value(m_button);
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.focused = m_view->hasFocus() && m_view->currentIndex() == QModelIndex(m_index) &&
                    m_view->focusedButton() == m_button;
        // Reported invisible when the cell lies outside the viewport after scrolling.
        s.invisible = !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString &action) override {
        // Goes through pressButton, which checks the index against the cell's current buttons.
        if (action == QAccessibleActionInterface::pressAction() && isValid())
            m_view->pressButton(m_index, m_button);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<AdminTableView> m_view;
    QPersistentModelIndex m_index;
    int m_button;
};

} // namespace

void AdminTableView::announceFocusedButton() {
    const QModelIndex current = currentIndex();
    // Only when the view has focus and the current cell has buttons to focus.
    if (!hasFocus() || buttonCount(current) == 0)
        return;
    const ButtonKey key{current.row(), current.column(), m_focusedButton};
    QAccessible::Id id = m_buttonIds.value(key);
    // One interface is registered for each row, column and button and reused; if its id no longer
    // resolves, a new one is registered under the same key.
    if (!id || !QAccessible::accessibleInterface(id)) {
        id =
            QAccessible::registerAccessibleInterface(new CellButtonInterface(this, current, m_focusedButton));
        m_buttonIds.insert(key, id);
    }
    QAccessibleEvent focus(QAccessible::accessibleInterface(id), QAccessible::Focus);
    toolkit::notifyAccessibility(&focus);
}

void AdminTableView::dropButtonInterfaces() {
    // Deletes every interface that is still registered and forgets all ids, so stale cells are
    // never announced.
    for (const QAccessible::Id id : std::as_const(m_buttonIds))
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
    m_buttonIds.clear();
}

AdminTableView::~AdminTableView() {
    dropButtonInterfaces();
}

void AdminTableView::setModel(QAbstractItemModel *model) {
    // The interfaces belong to the old model's cells, so they go before the switch.
    dropButtonInterfaces();
    QTableView::setModel(model);
    if (model) {
        // The buttons stand for cells of the old rows: a reset makes them new.
        connect(model, &QAbstractItemModel::modelReset, this, &AdminTableView::dropButtonInterfaces,
                Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::layoutChanged, this, &AdminTableView::dropButtonInterfaces,
                Qt::UniqueConnection);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &AdminTableView::dropButtonInterfaces,
                Qt::UniqueConnection);
    }
}

// --- View ---

AdminTableView::AdminTableView(QWidget *parent)
    : QTableView(parent) {
    setObjectName(QStringLiteral("adminTable"));
    m_header = new AdminHeaderView(this);
    setHorizontalHeader(m_header);
    m_delegate = new AdminCellDelegate(this);
    setItemDelegate(m_delegate);
    toolkit::styleDataTable(this);
    // Rows cannot be selected and cells cannot be edited; the cells act only through their
    // buttons.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // An always-visible vertical bar keeps the viewport width from changing when rows appear or
    // disappear.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // Tab leaves the table instead of moving from cell to cell.
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    toolkit::keepFocusStateTrue(this);
    // Mouse tracking makes MouseMove arrive without a pressed button, which hover circles and the
    // "+N" tooltip need.
    viewport()->setMouseTracking(true);
    m_moreTooltip.setSingleShot(true);
    m_moreTooltip.setInterval(300);
    connect(&m_moreTooltip, &QTimer::timeout, this, [this]() {
        if (!m_moreIndex.isValid())
            return;
        // The rect is checked again at timeout, because the rows may have scrolled or changed
        // during the wait.
        const QRect chip = m_delegate->moreChipRect(visualRect(m_moreIndex), m_moreIndex);
        if (chip.contains(m_morePos))
            QToolTip::showText(viewport()->mapToGlobal(m_morePos),
                               m_moreIndex.data(roles::MoreChipTooltip).toString(), viewport(), chip);
    });
}

QPair<int, int> AdminTableView::columnInsets(int column) const {
    // Without a model the column count comes from the last widths passed to setColumnLayout.
    return tableColumnInsets(column, model() ? model()->columnCount() : int(m_widths.size()), m_spacing);
}

void AdminTableView::setColumnLayout(const QList<qreal> &contentWidths, TableSpacing spacing) {
    m_widths = contentWidths;
    m_spacing = spacing;
    m_header->setSpacing(spacing);
    // Section edges are rounded where they fall, so columns that fill the
    // view add up to its width exactly; a wider table rounds each up instead,
    // so no measured text loses a pixel.
    qreal total = 0;
    for (int column = 0; column < int(contentWidths.size()); ++column) {
        const auto [left, right] = columnInsets(column);
        total += contentWidths.at(column) + left + right;
    }
    // Up to half a pixel over the viewport still counts as filling it.
    const bool fills = total <= viewport()->width() + 0.5;
    qreal edge = 0;
    int placed = 0;
    for (int column = 0; column < int(contentWidths.size()); ++column) {
        const auto [left, right] = columnInsets(column);
        const qreal width = contentWidths.at(column) + left + right;
        if (fills) {
            edge += width;
            const int next = int(std::lround(edge));
            // E.g. three columns of 100.4: edges round to 100, 201, 301, giving widths 100, 101,
            // 100 whose sum equals the rounded total.
            setColumnWidth(column, next - placed);
            placed = next;
        } else {
            // Too wide for the view: each column is rounded up on its own, e.g. 100.4 becomes 101.
            setColumnWidth(column, int(std::ceil(width)));
        }
    }
}

int AdminTableView::buttonCount(const QModelIndex &index) const {
    // An invalid, non-button or busy cell has no buttons.
    if (!index.isValid() || kindOf(index) != CellKind::IconButtons || isBusy(index))
        return 0;
    return int(index.data(roles::ButtonGlyphs).toList().size());
}

void AdminTableView::pressButton(const QModelIndex &index, int button) {
    // Out-of-range indexes, including any button of a busy cell, emit nothing.
    if (button < 0 || button >= buttonCount(index))
        return;
    Q_EMIT buttonPressed(index.row(), index.column(), button);
}

void AdminTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // Coming from the right, the keyboard lands on a cell's last button.
    const bool fromRight = previous.isValid() && current.isValid() && previous.row() == current.row() &&
                           previous.column() > current.column();
    // E.g. moving left from column 3 into a three-button cell in column 2 focuses button 2; every
    // other move starts at button 0.
    m_focusedButton = fromRight ? std::max(0, buttonCount(current) - 1) : 0;
    // The new current cell is repainted so its focus ring or button ring shows.
    if (current.isValid())
        viewport()->update(visualRect(current));
    announceFocusedButton();
}

void AdminTableView::focusInEvent(QFocusEvent *event) {
    QTableView::focusInEvent(event);
    announceFocusedButton();
}

void AdminTableView::keyPressEvent(QKeyEvent *event) {
    const QModelIndex current = currentIndex();
    const int buttons = buttonCount(current);
    if (buttons > 0) {
        switch (event->key()) {
        // Left and Right move between the cell's buttons; at the first or last button they fall
        // through, so the view moves to the neighbouring cell.
        case Qt::Key_Left:
            if (m_focusedButton > 0) {
                --m_focusedButton;
                viewport()->update(visualRect(current));
                announceFocusedButton();
                return;
            }
            break;
        case Qt::Key_Right:
            if (m_focusedButton < buttons - 1) {
                ++m_focusedButton;
                viewport()->update(visualRect(current));
                announceFocusedButton();
                return;
            }
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Space, Return and Enter press the focused button without passing the key on.
            pressButton(current, m_focusedButton);
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

bool AdminTableView::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = indexAt(pos);
        if (index.isValid() && kindOf(index) == CellKind::Chips &&
            m_delegate->moreChipRect(visualRect(index), index).contains(pos)) {
            // The timer restarts when the mouse reaches a different "+N" chip or the timer is
            // idle, but not while a tooltip is already visible, and each move updates the position
            // it checks.
            if (m_moreIndex != index || !m_moreTooltip.isActive()) {
                m_moreIndex = index;
                m_morePos = pos;
                if (!QToolTip::isVisible())
                    m_moreTooltip.start();
            }
            m_morePos = pos;
        } else {
            // Away from a "+N" chip the pending tooltip is cancelled and the chip forgotten.
            m_moreTooltip.stop();
            m_moreIndex = QPersistentModelIndex();
        }
    } else if (event->type() == QEvent::Leave) {
        // Leaving the viewport only stops the timer; the chip is kept until the next move.
        m_moreTooltip.stop();
    }
    return QTableView::viewportEvent(event);
}

} // namespace quorvel::app::admin
