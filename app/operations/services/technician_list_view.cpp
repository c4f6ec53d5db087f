/*
 * Draws technician cards as a list, with each card split over several rows. A header row carries
 * the avatar, name, total chip, chevron and count chips. Each expanded entry row is a tile with
 * its type name, an optional Express chip, info chips and, in wide windows, a chevron. Every row
 * repaints the whole card background clipped to itself, so the rows read as one shape. The layout
 * functions serve sizeHint, paint and hit testing alike. TextWidths caches text measurements
 * across redraws. The view turns a press and release on the same row, or Return, Enter or Space,
 * into a header toggle or entryActivated. Pressing the task chip shrinks it, and releasing on it,
 * or the Copy key, emits taskChipTapped.
 */
#include "app/operations/services/technician_list_view.h"

#include "app/admin/common/admin_surface.h"
#include "app/core/vocabulary/service_status.h"
#include "app/core/vocabulary/status_colors.h"
#include "app/operations/services/technician_list_model.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_painter.h"
#include "toolkit/widgets/keyboard_groups.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <deque>

namespace quorvel::app::services {

namespace {

namespace glyphs = toolkit::glyphs;
using Kind = TechnicianListModel::RowKind;

constexpr int kCardGap = 5; // half of the 10 px between cards, on each side
constexpr int kRadius = 12;
constexpr int kPadding = 16;
constexpr int kAvatar = 32;
constexpr int kChipHeight = 26;
constexpr int kChipGap = 8;
constexpr int kChipPadding = 10;
constexpr int kChipGlyph = 14;
constexpr int kTileInset = 12;
constexpr int kChevron = 24;
// Entry tiles show their right-hand chevron only when the top-level window is at least this wide.
constexpr int kWideWindow = 900;
// A pressed task chip shrinks to 96 % of its size over 120 ms and grows back the same way.
constexpr qreal kPressedScale = 0.96;
constexpr int kPressMs = 120;
const QColor kExpressOrange(0xFF, 0x98, 0x00);

// Works on a copy, so the caller's font is left unchanged.
QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

// Text widths and line heights per font, remembered: the cards' names and
// chip texts repeat from one redraw to the next, and shaping a text costs
// far more than looking its width up. Only the rows laid out are measured.
class TechnicianCardDelegate::TextWidths {
public:
    // Widths are cached per font and text. Once 8192 texts are stored for one font, that font's
    // whole table is dropped rather than single old entries, so the memory used stays bounded.
    int advance(const QFont &font, const QString &text) {
        Measures &m = measuresOf(font);
        const auto it = m.widths.constFind(text);
        if (it != m.widths.cend())
            return *it;
        if (m.widths.size() >= kRemembered)
            m.widths.clear();
        // QHash::insert returns an iterator to the stored width, which is both cached and
        // returned.
        return *m.widths.insert(text, m.metrics.horizontalAdvance(text));
    }
    int height(const QFont &font) { return measuresOf(font).height; }
    // At least the width of any text that differs from `text` in its digits
    // alone: each digit counts as the widest one, with a pixel to spare for
    // the kerning beside it. Counts and sums change with every filter; their
    // bounds repeat.
    int advanceBound(const QFont &font, const QString &text) {
        Measures &m = measuresOf(font);
        // The widest digit is found once per font and kept in its Measures. Ties keep the lower
        // digit, because only a strictly wider one replaces it.
        if (m.widestDigit.isNull()) {
            m.widestDigit = u'0';
            for (char16_t d = u'1'; d <= u'9'; ++d) {
                if (m.metrics.horizontalAdvance(QChar(d)) > m.metrics.horizontalAdvance(m.widestDigit))
                    m.widestDigit = QChar(d);
            }
        }
        QString bound = text;
        int digits = 0;
        for (QChar &c : bound) {
            if (c >= u'0' && c <= u'9') {
                c = m.widestDigit;
                ++digits;
            }
        }
        // Example: "Gesamt: 17" becomes "Gesamt: " followed by two copies of the widest digit. Its
        // width plus 2 + 2 = 4 spare pixels is the result, and it is the same for every two-digit
        // total, so it is usually found in the cache.
        return advance(font, bound) + (digits > 0 ? 2 + digits : 0);
    }

private:
    static constexpr qsizetype kRemembered = 8192;
    struct Measures {
        QFont font;
        QFontMetrics metrics;
        int height;
        QHash<QString, int> widths;
        QChar widestDigit = QChar();
    };
    // Fonts are found by equality in a short linear list. A deque keeps references to earlier
    // Measures valid when a new font is appended, which advance() and advanceBound() rely on while
    // they hold `m`.
    Measures &measuresOf(const QFont &font) {
        for (Measures &m : m_fonts) {
            if (m.font == font)
                return m;
        }
        const QFontMetrics metrics(font);
        return m_fonts.emplace_back(Measures{font, metrics, metrics.height(), {}});
    }
    std::deque<Measures> m_fonts;
};

namespace {

using TextWidths = TechnicianCardDelegate::TextWidths;

// The text as it is when it fits: elidedText() also cuts a text that fits
// exactly once the font has letter spacing.
QString elided(TextWidths &widths, const QFont &font, const QString &text, int width) {
    return widths.advance(font, text) <= width ? text
                                               : QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

// Whether line breaking can only keep the text on one line at this width:
// no forced break in it, and clearly narrower than the line.
bool fitsOneLine(TextWidths &widths, const QFont &font, const QString &text, int width) {
    // Any control character, including tab and newline, or a Unicode line or paragraph separator
    // can make QTextLayout break, so such texts always take the full path.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    // The comparison is strict, so a text exactly as wide as the line goes through QTextLayout.
    return widths.advance(font, text) < width;
}

// At most two lines wrapped at word boundaries, the second elided.
QStringList twoLines(TextWidths &widths, const QFont &font, const QString &text, int width) {
    // A zero or negative width, or an empty text, returns the text unchanged on one line, without
    // trimming.
    if (width <= 0 || text.isEmpty())
        return {text};
    // Fast path: no layout is made, and only surrounding white space is removed.
    if (fitsOneLine(widths, font, text, width))
        return {text.trimmed()};
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    // The first line keeps only the characters QTextLayout placed on it. The second takes
    // everything from its start to the end of the text and elides that, so a text needing three or
    // more lines ends in an ellipsis on line two.
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == 1) {
            lines.append(elided(widths, font, text.mid(line.textStart()), width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // If the layout produced no valid line at all, the whole text is returned as a single line.
    return lines.isEmpty() ? QStringList{text} : lines;
}

// The value carries its alpha in the top byte, which fromRgba keeps.
QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

} // namespace

// A glyph of 0 means no leading icon, and a trailing of 0 means no icon after the text. `task`
// marks the one chip whose press animates and whose tap emits taskChipTapped.
struct TechnicianCardDelegate::Chip {
    char32_t glyph = 0;
    QString text;
    QColor color; // filled chips: their tint; invalid: outlined and neutral
    bool bold = false;
    char32_t trailing = 0;
    bool task = false;
};

// All rectangles are in the coordinates of the rect the layout was computed for, so hit testing
// must pass the same visualRect that painting uses.
struct TechnicianCardDelegate::GroupLayout {
    QRect card;
    QRect avatar;
    QStringList nameLines;
    QRect name;
    QRect total;
    QRect chevron;
    QList<Chip> chips;
    QList<QRect> chipRects;
    Chip totalChip;
    int height = 0;
};

struct TechnicianCardDelegate::EntryLayout {
    QRect card;
    QRect tile;
    QStringList typeLines;
    QRect type;
    QRect express;
    QRect chevron;
    QList<Chip> chips;
    QList<QRect> chipRects;
    int height = 0;
};

namespace {

// Chip text is 12 px, bold for emphasized chips and medium otherwise.
QFont chipFont(const QFont &base, bool bold) {
    return sized(base, 12, bold ? QFont::Bold : QFont::Medium);
}

// Example: a 60 px text with a leading glyph gives 2 × 10 + 60 + (14 + 6) = 100 px. A trailing
// glyph adds another 20 px.
int chipWidth(TextWidths &widths, const QFont &base, const char32_t glyph, const QString &text, bool bold,
              char32_t trailing) {
    int width = 2 * kChipPadding + widths.advance(chipFont(base, bold), text);
    if (glyph)
        width += kChipGlyph + 6;
    if (trailing)
        width += kChipGlyph + 6;
    return width;
}

// At least chipWidth() of the chip, whatever its digits.
template <typename C> int chipWidthBound(TextWidths &widths, const QFont &base, const C &chip) {
    // With an empty text only padding and glyph space are counted. The digit-independent text
    // bound is then added, which keeps the two measurements in the same font.
    return chipWidth(widths, base, chip.glyph, QString(), chip.bold, chip.trailing) +
           widths.advanceBound(chipFont(base, chip.bold), chip.text);
}

// Chips in rows of `width`, 8 px apart; returns their rectangles from (0, 0).
template <typename C>
QList<QRect> flow(TextWidths &widths, const QFont &base, const QList<C> &chips, int width, int *height) {
    QList<QRect> rects;
    int x = 0, y = 0;
    for (const C &chip : chips) {
        const int w =
            std::min(width, chipWidth(widths, base, chip.glyph, chip.text, chip.bold, chip.trailing));
        if (x > 0 && x + w > width) {
            x = 0;
            y += kChipHeight + kChipGap;
        }
        rects.append(QRect(x, y, w, kChipHeight));
        x += w + kChipGap;
    }
    *height = chips.isEmpty() ? 0 : y + kChipHeight;
    return rects;
}

} // namespace

// The delegate owns its TextWidths through a unique_ptr, so the const layout methods can still
// fill the cache through the pointer.
TechnicianCardDelegate::TechnicianCardDelegate(TechnicianListView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_widths(std::make_unique<TextWidths>()) {}

TechnicianCardDelegate::~TechnicianCardDelegate() = default;

// This is false while the view has no window.
bool TechnicianCardDelegate::showsChevron() const {
    return m_view->window() && m_view->window()->width() >= kWideWindow;
}

// The header row starts 5 px lower and the card's last row ends 5 px higher, leaving the 10 px gap
// between cards. Horizontally the card is inset by the shadow margins. The focus ring on headers
// is drawn from this rect.
QRect TechnicianCardDelegate::cardRect(const QRect &rowRect, const QModelIndex &index) const {
    const QMargins shadow = admin::adminCardShadowMargins();
    const bool first = index.data(TechnicianListModel::KindRole).toInt() == int(Kind::Group);
    const bool last = index.data(TechnicianListModel::LastInGroupRole).toBool();
    return QRect(rowRect.left() + shadow.left(), rowRect.top() + (first ? kCardGap : 0),
                 rowRect.width() - shadow.left() - shadow.right(),
                 rowRect.height() - (first ? kCardGap : 0) - (last ? kCardGap : 0));
}

// Three tinted status counts, then a neutral outlined chip with the euro glyph and the sum text.
// The total chip is not among them; the layout places it in the header.
QList<TechnicianCardDelegate::Chip> TechnicianCardDelegate::groupChips(const TechnicianCard &group) {
    const StatusCounts &c = group.counts;
    return {
        Chip{0, QStringLiteral("Genehmigt: ") + QString::number(c.approved), argb(StatusGreen)},
        Chip{0, QStringLiteral("In Prüfung: ") + QString::number(c.pending), argb(StatusOrange)},
        Chip{0, QStringLiteral("Abgelehnt: ") + QString::number(c.rejected), argb(StatusRed)},
        Chip{glyphs::euro, groupSumText(group.sums), QColor()},
    };
}

int TechnicianCardDelegate::groupHeight(const QRect &rowRect, const QModelIndex &index) const {
    // Without shaping the changing counts: when the bounds of the chips fit
    // in one row and the name on one line, so do the chips and the name.
    const TechnicianCard &group = m_view->listModel()->groupAt(index.row());
    const QFont base = m_view->font();
    const QMargins shadow = admin::adminCardShadowMargins();
    const int left = rowRect.left() + shadow.left() + kPadding;
    const int right = rowRect.right() - shadow.right() - kPadding;
    const Chip total{0, QStringLiteral("Gesamt: ") + QString::number(group.counts.total), QColor(), true, 0};
    const int nameLeft = left + kAvatar + 12;
    // This mirrors groupLayout: chevron left = right - 24 + 1, total chip left = chevron left - 8
    // - chip width, and the name ends 12 px before it. A bound for the total chip stands in for
    // its measured width.
    const int nameWidth = right - kChevron + 1 - 8 - chipWidthBound(*m_widths, base, total) - 12 - nameLeft;
    const QFont nameFont = sized(base, 15, QFont::DemiBold);
    bool bounded =
        !group.name.isEmpty() && nameWidth > 0 && fitsOneLine(*m_widths, nameFont, group.name, nameWidth);
    const int rowWidth = std::max(1, right - left + 1);
    int x = 0;
    for (const Chip &chip : groupChips(group)) {
        const int w = chipWidthBound(*m_widths, base, chip);
        // The count chips must fit one row even at their bound widths, without wrapping. If any
        // check fails, the full layout is measured, so this shortcut never returns a height the
        // full layout would contradict.
        bounded = bounded && w <= rowWidth && x + w <= rowWidth;
        x += w + kChipGap;
    }
    if (!bounded)
        return groupLayout(rowRect, index).height;
    const int headerHeight = std::max(kAvatar, m_widths->height(nameFont));
    const bool last = index.data(TechnicianListModel::LastInGroupRole).toBool();
    // Example with a 20 px name line: 5 + 16 + max(32, 20) + 10 + 26 + 16 = 105 px. A collapsed
    // card's header is also its last row and gets 5 px more, 110 px.
    return kCardGap + kPadding + headerHeight + 10 + kChipHeight + kPadding + (last ? kCardGap : 0);
}

// Layout along the header: the chevron sits at the right edge, the bold total chip to its left,
// and the avatar at the left edge. The name fills the space between avatar and total chip, on up
// to two lines and centred against the avatar. The count chips flow on rows 10 px below the
// header.
TechnicianCardDelegate::GroupLayout TechnicianCardDelegate::groupLayout(const QRect &rowRect,
                                                                        const QModelIndex &index) const {
    const TechnicianCard &group = m_view->listModel()->groupAt(index.row());
    const QFont base = m_view->font();
    GroupLayout l;
    const QMargins shadow = admin::adminCardShadowMargins();
    const int left = rowRect.left() + shadow.left() + kPadding;
    const int right = rowRect.right() - shadow.right() - kPadding;
    const int top = rowRect.top() + kCardGap + kPadding;

    l.totalChip =
        Chip{0, QStringLiteral("Gesamt: ") + QString::number(group.counts.total), QColor(), true, 0};
    const int totalWidth = chipWidth(*m_widths, base, 0, l.totalChip.text, true, 0);
    l.chevron = QRect(right - kChevron + 1, top + (kAvatar - kChevron) / 2, kChevron, kChevron);
    l.total =
        QRect(l.chevron.left() - 8 - totalWidth, top + (kAvatar - kChipHeight) / 2, totalWidth, kChipHeight);
    l.avatar = QRect(left, top, kAvatar, kAvatar);
    const QFont nameFont = sized(base, 15, QFont::DemiBold);
    const int nameLeft = l.avatar.right() + 1 + 12;
    // A negative width is clamped to 0. twoLines then returns the name unwrapped, and painting
    // elides nothing, so the clip rect bounds it.
    const int nameWidth = std::max(0, l.total.left() - 12 - nameLeft);
    l.nameLines = twoLines(*m_widths, nameFont, group.name, nameWidth);
    const int nameHeight = int(l.nameLines.size()) * m_widths->height(nameFont);
    const int headerHeight = std::max(kAvatar, nameHeight);
    l.name = QRect(nameLeft, top + (headerHeight - nameHeight) / 2, nameWidth, nameHeight);

    l.chips = groupChips(group);
    int chipsHeight = 0;
    l.chipRects = flow(*m_widths, base, l.chips, std::max(1, right - left + 1), &chipsHeight);
    const int chipsTop = top + headerHeight + 10;
    for (QRect &r : l.chipRects)
        r.translate(left, chipsTop);
    const bool last = index.data(TechnicianListModel::LastInGroupRole).toBool();
    // The same sum as the fast path in groupHeight, with the measured chip rows in place of a
    // single chip row.
    l.height = kCardGap + kPadding + headerHeight + 10 + chipsHeight + kPadding + (last ? kCardGap : 0);
    l.card = QRect(rowRect.left(), rowRect.top(), rowRect.width(), l.height);
    return l;
}

// Layout of an entry tile: it sits 12 px inside the card padding. The chevron, when shown, takes
// the right edge and the space 8 px before it. The Express chip sits top right, and the type name
// fills the rest of the first line on up to two lines. The info chips flow 8 px below the taller
// of the name and the Express chip.
TechnicianCardDelegate::EntryLayout TechnicianCardDelegate::entryLayout(const QRect &rowRect,
                                                                        const QModelIndex &index) const {
    const TechnicianListModel *model = m_view->listModel();
    const ServiceEntry &entry = model->entryAt(index.row());
    const QFont base = m_view->font();
    EntryLayout l;
    const QMargins shadow = admin::adminCardShadowMargins();
    const int left = rowRect.left() + shadow.left() + kPadding + kTileInset;
    int right = rowRect.right() - shadow.right() - kPadding - kTileInset;
    const int top = rowRect.top() + kTileInset;
    if (showsChevron()) {
        // The chevron's top is set only once the tile height is known, further down.
        l.chevron = QRect(right - kChevron + 1, 0, kChevron, kChevron);
        right = l.chevron.left() - 8;
    }
    const QFont typeFont = sized(base, 14, QFont::DemiBold);
    int typeRight = right;
    if (entry.express) {
        const int w = chipWidth(*m_widths, base, glyphs::bolt, QStringLiteral("Express"), true, 0);
        l.express = QRect(right - w + 1, top, w, kChipHeight);
        typeRight = l.express.left() - 8;
    }
    l.typeLines =
        twoLines(*m_widths, typeFont, model->typeName(entry.type), std::max(0, typeRight - left + 1));
    const int typeHeight = int(l.typeLines.size()) * m_widths->height(typeFont);
    // With Express the first line is at least a chip's height, and a shorter name is centred
    // against it.
    const int firstLine = std::max(typeHeight, entry.express ? kChipHeight : 0);
    l.type = QRect(left, top + (firstLine - typeHeight) / 2, std::max(0, typeRight - left + 1), typeHeight);

    // Status, amount and creation time are always present. The task chip is bold, carries a
    // trailing copy glyph and is the one marked `task`.
    l.chips = {
        Chip{glyphs::info, serviceStatusLabel(entry.status), argb(serviceStatusColor(entry.status))},
        Chip{glyphs::euro, serviceAmountText(entry), toolkit::currentTheme().colors.primary},
        Chip{glyphs::schedule, entry.created.toLocalDateTime().toString(QStringLiteral("dd.MM.yy HH:mm")),
             QColor()},
        Chip{glyphs::receiptLong, taskChipText(entry.taskId), QColor(), true, glyphs::contentCopy, true},
    };
    if (showsSerialChip(entry))
        l.chips.append(Chip{glyphs::qrCode, serialChipText(entry), QColor()});
    int chipsHeight = 0;
    l.chipRects = flow(*m_widths, base, l.chips, std::max(1, right - left + 1), &chipsHeight);
    const int chipsTop = top + firstLine + 8;
    for (QRect &r : l.chipRects)
        r.translate(left, chipsTop);
    const bool last = index.data(TechnicianListModel::LastInGroupRole).toBool();
    const int tileHeight = kTileInset + firstLine + 8 + chipsHeight + kTileInset;
    // The tile's width adds back the chevron and its 8 px gap, so the tile, and the focus ring
    // drawn on it, reach under the chevron.
    l.tile = QRect(left - kTileInset, rowRect.top(),
                   right - left + 1 + 2 * kTileInset + (l.chevron.isNull() ? 0 : kChevron + 8), tileHeight);
    if (!l.chevron.isNull())
        l.chevron.moveTop(rowRect.top() + (tileHeight - kChevron) / 2);
    // Only the card's last tile gets 8 px of space below plus the 5 px half gap to the next card.
    l.height = tileHeight + (last ? 8 + kCardGap : 0);
    return l;
}

// The height is measured at the viewport width from a row at y = 0, because the layouts only
// depend on the width. Headers use the faster groupHeight.
QSize TechnicianCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const {
    const int width = m_view->viewport()->width();
    const QRect row(0, 0, width, 0);
    if (index.data(TechnicianListModel::KindRole).toInt() == int(Kind::Group))
        return QSize(width, groupHeight(row, index));
    return QSize(width, entryLayout(row, index).height);
}

// The whole entry layout is computed again for each hit test. The result is empty for header rows
// and invalid indexes, so a press there never counts as a chip press.
QRect TechnicianCardDelegate::taskChipRect(const QRect &rowRect, const QModelIndex &index) const {
    if (!index.isValid() || index.data(TechnicianListModel::KindRole).toInt() != int(Kind::Entry))
        return {};
    const EntryLayout l = entryLayout(rowRect, index);
    for (qsizetype i = 0; i < l.chips.size(); ++i) {
        if (l.chips.at(i).task)
            return l.chipRects.at(i);
    }
    return {};
}

// save and restore wrap each chip, so the task chip's scale and the pens and brushes do not leak
// into the next chip. Tinted chips get a 35 % outline and a 12 % fill of their colour. Chips with
// an invalid colour are outlined in the theme's outline variant and inked in its on-surface
// colour.
void TechnicianCardDelegate::paintChips(QPainter &painter, const QList<Chip> &chips,
                                        const QList<QRect> &rects, const QModelIndex &index) const {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    const QFont base = m_view->font();
    for (qsizetype i = 0; i < chips.size(); ++i) {
        const Chip &chip = chips.at(i);
        const QRect r = rects.at(i);
        painter.save();
        if (chip.task) {
            // The pressed chip shrinks about its centre.
            const qreal scale = m_view->taskChipScale(index.row());
            const QPointF centre = QRectF(r).center();
            painter.translate(centre);
            painter.scale(scale, scale);
            painter.translate(-centre);
        }
        const QColor ink = chip.color.isValid() ? chip.color : t.colors.onSurface;
        painter.setRenderHint(QPainter::Antialiasing);
        if (chip.color.isValid()) {
            painter.setPen(QPen(toolkit::withOpacity(chip.color, 0.35), 1));
            painter.setBrush(toolkit::withOpacity(chip.color, 0.12));
        } else {
            painter.setPen(QPen(t.colors.outlineVariant, 1));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        int x = r.left() + kChipPadding;
        if (chip.glyph) {
            toolkit::paintGlyph(painter,
                                QRect(x, r.top() + (r.height() - kChipGlyph) / 2, kChipGlyph, kChipGlyph),
                                chip.glyph, ink, kChipGlyph);
            x += kChipGlyph + 6;
        }
        const int textRight = r.right() - kChipPadding - (chip.trailing ? kChipGlyph + 6 : 0);
        const QFont font = chipFont(base, chip.bold);
        painter.setFont(font);
        painter.setPen(ink);
        const QRect textRect(x, r.top(), std::max(0, textRight - x + 1), r.height());
        // The text is elided to the text rect's width but drawn into a rect 2 px wider.
        painter.drawText(textRect.adjusted(0, 0, 2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         elided(*m_widths, font, chip.text, textRect.width()));
        if (chip.trailing)
            toolkit::paintGlyph(
                painter,
                QRect(textRight + 7, r.top() + (r.height() - kChipGlyph) / 2, kChipGlyph, kChipGlyph),
                chip.trailing, ink, kChipGlyph);
        painter.restore();
    }
}

// Every row of a card paints the same card shape, from its header's top to its last row's bottom,
// clipped to the row itself. Example: a card on rows 4 to 6 is painted three times, and each row
// shows its own slice, so the rows join into one rounded card with a shadow.
void TechnicianCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    const QRect row = option.rect;
    painter->save();
    painter->setClipRect(row);

    // The whole card, from its header row to its last row.
    const QPair<int, int> rows = m_view->cardRows(index.row());
    const QRect first = m_view->visualRect(m_view->model()->index(rows.first, 0));
    const QRect last = m_view->visualRect(m_view->model()->index(rows.second, 0));
    const QMargins shadow = admin::adminCardShadowMargins();
    // The top comes from the header's 5 px gap minus the shadow margin, and the bottom from the
    // last row's gap plus the shadow margin, so the shadow lies within the rows' gaps.
    const QRect card(row.left(), first.top() + kCardGap - shadow.top(), row.width(),
                     last.bottom() + 1 - kCardGap + shadow.bottom() -
                         (first.top() + kCardGap - shadow.top()));
    admin::paintAdminCard(*painter, card, kRadius);

    // The ring is shown only while the view itself has focus, not just on the current index.
    const bool focused = (option.state & QStyle::State_HasFocus) && m_view->hasFocus();
    const QFont base = m_view->font();
    if (index.data(TechnicianListModel::KindRole).toInt() == int(Kind::Group)) {
        const GroupLayout l = groupLayout(row, index);
        const TechnicianCard &group = m_view->listModel()->groupAt(index.row());
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        // The avatar colour and initials are both derived from the name, so the same name always
        // looks the same.
        painter->setBrush(argb(avatarColorFor(group.name)));
        painter->drawEllipse(l.avatar);
        painter->setPen(Qt::white);
        painter->setFont(sized(base, 13, QFont::Bold));
        painter->drawText(l.avatar, Qt::AlignCenter, initialsOf(group.name));
        const QFont nameFont = sized(base, 15, QFont::DemiBold);
        painter->setFont(nameFont);
        painter->setPen(t.colors.onSurface);
        for (qsizetype i = 0; i < l.nameLines.size(); ++i)
            painter->drawText(QRect(l.name.left(), l.name.top() + int(i) * m_widths->height(nameFont),
                                    l.name.width(), m_widths->height(nameFont)),
                              Qt::AlignLeft | Qt::AlignVCenter, l.nameLines.at(i));
        // The total chip is painted on its own, because its rect is kept outside chipRects.
        paintChips(*painter, {l.totalChip}, {l.total}, index);
        paintChips(*painter, l.chips, l.chipRects, index);
        // The chevron follows ExpandedRole, which is the state the header shows, not the model's
        // pending one.
        toolkit::paintGlyph(*painter, l.chevron,
                            index.data(TechnicianListModel::ExpandedRole).toBool() ? glyphs::expandLess
                                                                                   : glyphs::expandMore,
                            t.colors.onSurfaceVariant, kChevron);
        if (focused) {
            painter->setPen(QPen(t.focusRing.isValid() ? t.focusRing : t.colors.primary, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(cardRect(row, index)).adjusted(2, 2, -2, -2), kRadius - 2,
                                     kRadius - 2);
        }
    } else {
        const EntryLayout l = entryLayout(row, index);
        const ServiceEntry &entry = m_view->listModel()->entryAt(index.row());
        // A divider above each tile separates it from the header or the tile before.
        painter->setPen(QPen(t.colors.outlineVariant, 1));
        // A line along the row's top edge, the width of the tile.
        painter->drawLine(l.tile.left(), row.top(), l.tile.right(), row.top());
        const QFont typeFont = sized(base, 14, QFont::DemiBold);
        painter->setFont(typeFont);
        painter->setPen(t.colors.onSurface);
        for (qsizetype i = 0; i < l.typeLines.size(); ++i)
            painter->drawText(QRect(l.type.left(), l.type.top() + int(i) * m_widths->height(typeFont),
                                    l.type.width(), m_widths->height(typeFont)),
                              Qt::AlignLeft | Qt::AlignVCenter, l.typeLines.at(i));
        // The Express chip is built again here with the same glyph, text and bold flag that
        // entryLayout measured, so it fills l.express exactly.
        if (entry.express)
            paintChips(*painter, {Chip{glyphs::bolt, QStringLiteral("Express"), kExpressOrange, true}},
                       {l.express}, index);
        paintChips(*painter, l.chips, l.chipRects, index);
        if (!l.chevron.isNull())
            toolkit::paintGlyph(*painter, l.chevron, glyphs::chevronRight, t.colors.onSurfaceVariant,
                                kChevron);
        if (focused) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(t.focusRing.isValid() ? t.focusRing : t.colors.primary, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(l.tile).adjusted(2, 2, -2, -2), 8, 8);
        }
    }
    painter->restore();
}

TechnicianListView::TechnicianListView(QWidget *parent)
    : QListView(parent) {
    setObjectName(QStringLiteral("technicianList"));
    setAccessibleName(QStringLiteral("Services nach Technikern"));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::NoSelection);
    toolkit::keepFocusStateTrue(this);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    m_delegate = new TechnicianCardDelegate(this);
    setItemDelegate(m_delegate);
    m_chipScale.setDuration(kPressMs);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_chipScale.setEasingCurve(easeOut);
    m_chipScale.setStartValue(1.0);
    m_chipScale.setEndValue(1.0);
    // Each animation step repaints only the pressed row.
    connect(&m_chipScale, &QVariantAnimation::valueChanged, this, [this]() {
        if (m_pressedTask.isValid())
            viewport()->update(visualRect(m_pressedTask));
    });
}

// m_model becomes null for any model that is not a TechnicianListModel, and every method that uses
// it checks for null first.
void TechnicianListView::setModel(QAbstractItemModel *model) {
    QListView::setModel(model);
    m_model = qobject_cast<TechnicianListModel *>(model);
}

// Only the pressed task row is scaled. Once the animation has finished, its end value is kept, so
// a held chip stays at 96 % until release.
qreal TechnicianListView::taskChipScale(int row) const {
    if (!m_pressedTask.isValid() || m_pressedTask.row() != row)
        return 1.0;
    return m_chipScale.state() == QAbstractAnimation::Running ? m_chipScale.currentValue().toReal()
                                                              : m_chipScale.endValue().toReal();
}

// Walks back to the card's header and forward over its entry rows. Example for rows header, entry,
// entry, header: cardRows(2) returns {0, 2}, and cardRows(3) returns {3, 3}. Without a usable
// model or row, the row stands alone.
QPair<int, int> TechnicianListView::cardRows(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return {row, row};
    int first = row;
    while (first > 0 && m_model->kindAt(first) != TechnicianListModel::RowKind::Group)
        --first;
    int last = first;
    const int count = m_model->rowCount();
    while (last + 1 < count && m_model->kindAt(last + 1) == TechnicianListModel::RowKind::Entry)
        ++last;
    return {first, last};
}

// Headers toggle their card. Entries are reported by row through entryActivated.
void TechnicianListView::activateRow(int row) {
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    if (m_model->kindAt(row) == TechnicianListModel::RowKind::Group) {
        m_model->toggle(row);
        // Expanding inserts rows only below the header, so its row number is still valid after the
        // toggle.
        setCurrentIndex(m_model->index(row));
        return;
    }
    Q_EMIT entryActivated(row);
}

void TechnicianListView::tapTaskChip(int row) {
    if (m_model && row >= 0 && row < m_model->rowCount() &&
        m_model->kindAt(row) == TechnicianListModel::RowKind::Entry)
        Q_EMIT taskChipTapped(row);
}

// Each run starts from where the chip is now. Example: released while shrinking at 0.98, it grows
// from 0.98 back to 1.0 over the full 120 ms, with no jump.
void TechnicianListView::animateTaskChip(qreal to) {
    const qreal from = m_chipScale.state() == QAbstractAnimation::Running
                           ? m_chipScale.currentValue().toReal()
                           : m_chipScale.endValue().toReal();
    m_chipScale.stop();
    m_chipScale.setStartValue(from);
    m_chipScale.setEndValue(to);
    m_chipScale.start();
}

// Left presses never reach QListView, so there is no selection or drag handling. The pressed row
// is remembered for the release, and a press inside the task chip starts the shrink.
void TechnicianListView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedRow = index;
    if (index.isValid()) {
        setCurrentIndex(index);
        if (m_delegate->taskChipRect(visualRect(index), index).contains(event->position().toPoint())) {
            // The former pressed row is repainted, because taskChipScale returns 1.0 for it from
            // now on.
            if (m_pressedTask.isValid() && m_pressedTask != index)
                viewport()->update(visualRect(m_pressedTask));
            m_pressedTask = index;
            m_taskDown = true;
            animateTaskChip(kPressedScale);
        }
    }
    event->accept();
}

void TechnicianListView::mouseMoveEvent(QMouseEvent *event) {
    event->accept(); // no drag selection
}

// The second click of a double-click is treated as a fresh press, so its release acts like a
// single click.
void TechnicianListView::mouseDoubleClickEvent(QMouseEvent *event) {
    mousePressEvent(event);
}

// A press that began on the task chip is handled only as a chip press. It taps only if released on
// the same row inside the chip, and it never activates the row. Any other press activates only
// when released on the row it started on.
void TechnicianListView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // std::exchange clears the pressed row, so no later release can reuse it.
    const QPersistentModelIndex pressed = std::exchange(m_pressedRow, {});
    event->accept();
    if (std::exchange(m_taskDown, false)) {
        const QPersistentModelIndex task = m_pressedTask;
        animateTaskChip(1.0);
        if (task == index && m_delegate->taskChipRect(visualRect(index), index).contains(pos))
            tapTaskChip(index.row());
        return;
    }
    if (index.isValid() && index == pressed)
        activateRow(index.row());
}

// Return, Enter and Space activate the current row. On a header, Right expands and Left collapses,
// judged by the state shown. On an entry, the Copy shortcut taps its task chip. Everything else,
// including arrow keys on entries, is left to QListView's navigation.
void TechnicianListView::keyPressEvent(QKeyEvent *event) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && m_model) {
        const bool header = m_model->kindAt(current.row()) == TechnicianListModel::RowKind::Group;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            activateRow(current.row());
            event->accept();
            return;
        case Qt::Key_Right:
        case Qt::Key_Left:
            if (header) {
                const bool expand = event->key() == Qt::Key_Right;
                if (m_model->data(current, TechnicianListModel::ExpandedRole).toBool() != expand)
                    m_model->toggle(current.row());
                event->accept();
                return;
            }
            break;
        default:
            if (event->matches(QKeySequence::Copy) && !header) {
                tapTaskChip(current.row());
                event->accept();
                return;
            }
        }
    }
    QListView::keyPressEvent(event);
}

// Row heights depend on the width, so the layout is queued again, which asks sizeHint for fresh
// heights.
void TechnicianListView::resizeEvent(QResizeEvent *event) {
    QListView::resizeEvent(event);
    // Row heights follow the width (wrapping names and chips).
    scheduleDelayedItemsLayout();
}

} // namespace quorvel::app::services
