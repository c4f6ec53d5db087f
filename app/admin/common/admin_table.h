#pragma once

#include "app/admin/common/admin_layout.h"
#include "app/admin/common/admin_rules.h"

#include <QAccessible>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QMap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <array>
#include <optional>
#include <tuple>
#include <vector>

namespace quorvel::app::admin {

// What a list page's table model tells the kit's view, header and delegate.
// A page configures its table only through these roles: no widget per cell.
namespace roles {
enum : int {
    // CellKind of the cell (int); absent means Text.
    CellKind = Qt::UserRole + 100,
    // Two-line cells: the second, smaller line.
    SecondLine,
    // Status and dot cells: the accent colour (QColor) and the glyph (uint, 0 for none).
    Accent,
    Glyph,
    // Chip cells: the chips' labels (QStringList), an optional "+N" chip and its tooltip.
    Chips,
    MoreChip,
    MoreChipTooltip,
    // Icon-button cells: one glyph (uint) per button and its label, which is
    // the tooltip and the accessible name (QStringList).
    ButtonGlyphs,
    ButtonLabels,
    // Icon-button cells: while true a small spinner stands in place of the
    // buttons, which take no taps (bool).
    Busy,
    // Icon-button cells: a pill with this text 8 px after the buttons (QString; none when empty).
    Badge,
    // Header sections: whether a tap sorts by the column (bool).
    Sortable,
    // Dot cells: the dot's diameter in px (int); absent means 8.
    DotDiameter,
};
} // namespace roles

// The status dot of the sick-note and vacation tables (roles::DotDiameter).
inline constexpr int kStatusDotDiameter = 10;

// The text styles of a list table, from the theme's data-table settings and
// its body styles; the measured column widths use the same fonts.
enum class TableText { Header, Body, BodyStrong, Small, SmallStrong };
QFont tableFont(TableText style);
// Width of the text on one line in the style.
qreal measureTableText(const QString &text, TableText style);
// Width a header label needs: its text and room for the sort arrow, so that
// sorting by a column never cuts its label.
qreal measureHeaderLabel(const QString &text);
// The fonts of the text styles, taken on the UI thread, so that work off it
// measures as measureTableText does.
struct TableFonts {
    std::array<QFont, 5> fonts; // by TableText
    static TableFonts current();
    friend bool operator==(const TableFonts &, const TableFonts &) = default;
};
// Measures in the thread that made it (font metrics are made per thread).
class TableTextMeasure {
public:
    explicit TableTextMeasure(const TableFonts &fonts);
    qreal width(const QString &text, TableText style) const {
        return m_metrics.at(std::size_t(style)).horizontalAdvance(text);
    }

private:
    std::vector<QFontMetricsF> m_metrics;
};
// A long list's widths of texts in one style, for work off the UI thread:
// each distinct text is measured once, and texts that differ only in their
// digits once per shape, where the font sets its digits alike (one advance,
// the same beside each other and beside every other sign of the text).
class TableTextWidths {
public:
    TableTextWidths(const TableTextMeasure &measure, TableText style);
    qreal width(const QString &text);

private:
    bool digitsAlikeBeside(QChar sign);

    const TableTextMeasure *m_measure;
    TableText m_style;
    bool m_digitsAlike = true;
    QHash<QChar, bool> m_signs;
    QHash<QString, qreal> m_widths; // by text, or by shape (digits as '0')
};
// The table's spacing from the theme's data-table style.
TableSpacing themeTableSpacing();
// Width an icon-button cell needs for `buttons` buttons and its badge text.
qreal iconButtonCellWidth(int buttons, const QString &badge = {});

// Left and right inset of a column's content in its section: the table's
// margin at the outer ends, half the column spacing between columns.
QPair<int, int> tableColumnInsets(int column, int columnCount, TableSpacing spacing);

// One button of an icon-button cell: its glyph and its label (the tooltip
// and the accessible name).
struct CellButton {
    char32_t glyph;
    QString label;
};
// What a model answers for an icon-button cell in `role`: the cell kind, the
// glyphs, the labels and, as the cell's accessible text, the labels joined;
// nothing for other roles.
QVariant iconButtonCellData(int role, const QList<CellButton> &buttons);

enum class CellKind {
    Text,        // one line with an ellipsis; numbers right-aligned through Qt::TextAlignmentRole
    TwoLine,     // a stronger first line above a smaller muted second line
    Status,      // a 16 px glyph, 6 px, and the text, both in the accent colour (muted when none)
    Dot,         // a dot in the accent colour (8 px unless DotDiameter says), 8 px, and the text
    Chips,       // rounded chips, 6 px apart, "—" when there are none
    IconButtons, // icon buttons with tooltips
};

// Header of a list table: paints each label on one line with an ellipsis and,
// on the sorted column, an 18 px arrow (down while descending). Taps and, with
// the keyboard focus, Left/Right and Space/Enter report sortable columns only.
class AdminHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit AdminHeaderView(QWidget *parent = nullptr);

    void setSortState(SortState sort);
    SortState sortState() const { return m_sort; }
    // The section the keyboard is on (drawn with a focus ring while focused).
    int keyboardSection() const { return m_keyboardSection; }
    void setSpacing(TableSpacing spacing);
    bool isSortable(int section) const;

Q_SIGNALS:
    void sortTapped(int column);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    void tap(int section);
    void moveKeyboardSection(int step);

    SortState m_sort;
    TableSpacing m_spacing;
    int m_keyboardSection = 0;
};

class AdminTableView;

// Paints the kit's cell kinds and answers taps and tooltips of the icon
// buttons and of the "+N" chip.
class AdminCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AdminCellDelegate(AdminTableView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the buttons of an icon-button cell lie, and the "+N" chip of a chip cell.
    QList<QRect> buttonRects(const QRect &cell, const QModelIndex &index) const;
    QRect moreChipRect(const QRect &cell, const QModelIndex &index) const;

private:
    QRect contentRect(const QRect &cell, int column) const;
    // One line in a text style, elided to the rect's width.
    void drawElided(QPainter *painter, const QRect &rect, const QString &text, TableText style,
                    const QColor &color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) const;
    const QFont &font(TableText style) const;

    AdminTableView *m_view;
    // The styles' fonts and the elided texts of recent paints, kept until
    // the theme changes: a repaint of the same rows neither builds a font
    // nor lays out an ellipsis again.
    struct ElideKey {
        QString text;
        int style;
        int width;
        friend bool operator==(const ElideKey &, const ElideKey &) = default;
        friend size_t qHash(const ElideKey &key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.style, key.width);
        }
    };
    mutable std::array<std::optional<QFont>, 5> m_fonts;
    mutable QHash<ElideKey, QString> m_elided;
};

// The table of a list page: one model, the kit's header and delegate, rows
// without selection boxes, column widths that the page fits to its card.
// Keyboard: arrows move between cells; on an icon-button cell Left/Right step
// through its buttons first, Space/Enter presses the one in focus; Tab leaves
// for the header and the other controls.
class AdminTableView : public QTableView {
    Q_OBJECT
public:
    explicit AdminTableView(QWidget *parent = nullptr);
    ~AdminTableView() override;

    void setModel(QAbstractItemModel *model) override;
    AdminHeaderView *header() const { return m_header; }
    AdminCellDelegate *cellDelegate() const { return m_delegate; }

    // Each column's content width; the table adds the margin at both ends and
    // the spacing between columns around them.
    void setColumnLayout(const QList<qreal> &contentWidths, TableSpacing spacing);
    const QList<qreal> &contentWidths() const { return m_widths; }
    TableSpacing spacing() const { return m_spacing; }
    // Insets of a column's content inside its section: left and right.
    QPair<int, int> columnInsets(int column) const;

    // The button of an icon-button cell that the keyboard is on.
    int focusedButton() const { return m_focusedButton; }
    // Presses a button of a cell, as a tap or the keyboard does.
    void pressButton(const QModelIndex &index, int button);
    // Hover time before the "+N" chip's tooltip (300 ms).
    void setMoreTooltipDelay(int milliseconds) { m_moreTooltip.setInterval(milliseconds); }

Q_SIGNALS:
    void buttonPressed(int row, int column, int button);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int buttonCount(const QModelIndex &index) const;
    // Tells a screen reader which button of the current cell the keyboard is on.
    void announceFocusedButton();
    void dropButtonInterfaces();
    using ButtonKey = std::tuple<int, int, int>; // row, column, button

    AdminHeaderView *m_header = nullptr;
    AdminCellDelegate *m_delegate = nullptr;
    QList<qreal> m_widths;
    TableSpacing m_spacing;
    int m_focusedButton = 0;
    // The "+N" chip's tooltip shows after a short hover of its own.
    QTimer m_moreTooltip;
    QPersistentModelIndex m_moreIndex;
    QPoint m_morePos;
    QMap<ButtonKey, QAccessible::Id> m_buttonIds;
};

} // namespace quorvel::app::admin
