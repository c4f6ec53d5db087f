/*
 * Lays out, measures and paints each row of a ServiceEntryListModel as an elevated card. layoutFor
 * is the single source of geometry: sizeHint runs it with the row moved to the origin to get the
 * height, paint draws into the rectangles it returns, and helpEvent hit-tests the dot and the
 * express mark against them. Text heights come from a per-font cache of measured advances. The
 * delegate keeps this cache in a mutable member and rebuilds it whenever the view's font changes.
 */
#include "app/employee/my_services/service_entry_card_delegate.h"

#include "app/employee/my_services/service_entry_list_model.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_painter.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace quorvel::app {

namespace {

namespace glyphs = toolkit::glyphs;

const QColor kExpressOrange(0xFF, 0x98, 0x00);
// This is the shadow's elevation, and it also sets the overflow that the constructor gives the
// base class.
constexpr qreal kElevation = 2;
// Padding inside the card. The next constants are the avatar circle's side, the express mark's
// side, the status dot's diameter with its gap to the status text, and the gap between text lines.
constexpr QMargins kPadding(16, 12, 16, 12);
constexpr int kSpacing = 16;
constexpr int kAvatar = 40;
constexpr int kExpress = 24;
constexpr int kDot = 10;
constexpr int kDotGap = 6;
constexpr int kLineGap = 2;
// 12 around the list and 8 between cards; the first card's extra room keeps
// its shadow inside the list.
constexpr QMargins kCardMargins(12, 4, 12, 4);
// This extra top space is added only to row 0, in layoutFor.
constexpr int kFirstLead = 8;

QFont boldOf(const QFont &font) {
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// Returns the card's text lines in order: status, date and task always (even when empty), then
// serial and note only when the model gives non-empty text. layoutFor and paint both call this, so
// line i matches rect i.
QStringList linesOf(const QModelIndex &index) {
    QStringList lines{index.data(ServiceEntryListModel::StatusLineRole).toString(),
                      index.data(ServiceEntryListModel::DateLineRole).toString(),
                      index.data(ServiceEntryListModel::TaskLineRole).toString()};
    for (const int optional :
         {int(ServiceEntryListModel::SerialLineRole), int(ServiceEntryListModel::NoteLineRole)}) {
        const QString line = index.data(optional).toString();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// Texts in one font, each distinct text measured once: every layout of the
// rows (a reload, a new width) asks again for the texts the cards showed
// before, and shaping a text costs more than the rest of a card's layout.
class FontMeasures {
public:
    // The line height is measured once from "Ag", as a label would measure it, and is used for
    // every text that fits on one line.
    explicit FontMeasures(const QFont &font)
        : m_font(font)
        , m_metrics(font)
        , m_lineHeight(toolkit::labelTextSize(font, QStringLiteral("Ag")).height()) {}

    const QFont &font() const { return m_font; }

    // Height of a label's text wrapped at word boundaries to `width`, as the
    // label measures it; a text that fits takes one line.
    int wrappedHeight(const QString &text, int width) {
        // A width of zero or less, or a text whose cached one-line advance fits, returns a single
        // line height without a wrapped layout. For example, a 120 px advance in a 200 px width
        // gives m_lineHeight.
        if (width <= 0 || advance(text) <= width)
            return m_lineHeight;
        return toolkit::labelTextSize(m_font, text, width).height();
    }

private:
    // Past this many texts the measures start anew, so a long session's
    // texts do not pile up.
    static constexpr qsizetype kMaxTexts = 100'000;

    int advance(const QString &text) {
        const auto known = m_advances.constFind(text);
        if (known != m_advances.cend())
            return *known;
        // When the cache is full, the whole cache is dropped at once rather than single entries,
        // and later texts fill it again.
        if (m_advances.size() >= kMaxTexts)
            m_advances.clear();
        const int width = m_metrics.horizontalAdvance(text);
        m_advances.insert(text, width);
        return width;
    }

    QFont m_font;
    QFontMetrics m_metrics;
    int m_lineHeight;
    QHash<QString, int> m_advances;
};

} // namespace

// The bold measures serve the title and the regular measures serve the other lines.
struct ServiceEntryCardDelegate::Measures {
    explicit Measures(const QFont &font)
        : regular(font)
        , bold(boldOf(font)) {}
    FontMeasures regular;
    FontMeasures bold;
};

ServiceEntryCardDelegate::ServiceEntryCardDelegate(QObject *parent)
    : toolkit::CardDelegate(parent) {
    setCardMargins(kCardMargins);
    // The overflow equals the bottom reach of a card shadow at kElevation.
    setOverflow(toolkit::cardShadowReach(kElevation).bottom());
}

ServiceEntryCardDelegate::~ServiceEntryCardDelegate() = default;

// A font that differs from the cached regular font rebuilds both caches and drops every cached
// advance. The method is const because m_measures is mutable.
ServiceEntryCardDelegate::Measures &ServiceEntryCardDelegate::measuresFor(const QFont &font) const {
    if (!m_measures || m_measures->regular.font() != font)
        m_measures = std::make_unique<Measures>(font);
    return *m_measures;
}

ServiceEntryCardDelegate::Layout ServiceEntryCardDelegate::layoutFor(const QStyleOptionViewItem &option,
                                                                     const QModelIndex &index) const {
    Layout l;
    const int lead = index.row() == 0 ? kFirstLead : 0;
    // The row width comes from rowWidth(option) rather than option.rect.width(). outer is the
    // card's box before its height is known.
    const QRect row(option.rect.left(), option.rect.top(), rowWidth(option), option.rect.height());
    const QRect outer = row.marginsRemoved(cardMargins()).adjusted(0, lead, 0, 0);
    const bool express = index.data(ServiceEntryListModel::ExpressRole).toBool();

    const int left = outer.left() + kPadding.left();
    const int right = outer.right() - kPadding.right();
    const int top = outer.top() + kPadding.top();
    const int textLeft = left + kAvatar + kSpacing;
    // The express mark reserves its 24 px plus 16 px of spacing on the right. For example, with a
    // row at x 0 and a width of 400: outer runs 12..387, left is 28, textLeft is 84, right is 371,
    // and with express textRight is 331, so width is 248.
    const int textRight = express ? right - kExpress - kSpacing : right;
    // Clamped at 0. wrappedHeight then returns one line height instead of wrapping.
    const int width = std::max(0, textRight - textLeft + 1);

    Measures &measures = measuresFor(option.font);
    int y = top;
    l.title =
        QRect(textLeft, y, width,
              measures.bold.wrappedHeight(index.data(ServiceEntryListModel::TypeNameRole).toString(), width));
    // The lines start below the title's inclusive bottom, plus one line gap.
    y = l.title.bottom() + 1 + kLineGap;
    const QStringList lines = linesOf(index);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The status line leaves room for its dot.
        const int lineLeft = i == 0 ? textLeft + kDot + kDotGap : textLeft;
        const int lineWidth = std::max(0, textRight - lineLeft + 1);
        const int height = measures.regular.wrappedHeight(lines.at(i), lineWidth);
        // The status row is at least as tall as the dot, and both the text and the dot are centred
        // in it. For example, a 16 px text gives a row of 16 px and a dot offset of 3.
        const int rowHeight = i == 0 ? std::max(kDot, height) : height;
        l.lines.append(QRect(lineLeft, y + (rowHeight - height) / 2, lineWidth, height));
        if (i == 0)
            l.dot = QRect(textLeft, y + (rowHeight - kDot) / 2, kDot, kDot);
        y += rowHeight + kLineGap;
    }
    // Subtracts the gap added after the last line, so the column height ends at the last text.
    const int column = y - kLineGap - top;
    // The content height is the tallest of the avatar, the text column and the mark. The card adds
    // the top and bottom padding to it, the avatar stays at the top, and the mark is centred
    // vertically.
    const int content = std::max({kAvatar, column, express ? kExpress : 0});
    l.card = QRect(outer.left(), outer.top(), outer.width(), content + kPadding.top() + kPadding.bottom());
    l.avatar = QRect(left, top, kAvatar, kAvatar);
    if (express)
        l.express = QRect(right - kExpress + 1, top + (content - kExpress) / 2, kExpress, kExpress);
    return l;
}

QSize ServiceEntryCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QStyleOptionViewItem sized = option;
    // Moving the rect to the origin makes l.card.bottom() an absolute height. The card's top
    // already includes the top margin and, for row 0, the 8 px lead, so only the bottom margin is
    // added.
    sized.rect.moveTopLeft(QPoint(0, 0));
    const Layout l = layoutFor(sized, index);
    return QSize(rowWidth(option), l.card.bottom() + 1 + cardMargins().bottom());
}

void ServiceEntryCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const {
    // Painting order is shadow, card, focus ring, avatar, texts, status dot, then express mark.
    const toolkit::ThemeData &t = toolkit::currentTheme();
    const Layout l = layoutFor(option, index);
    const qreal radius = t.card.radius;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    toolkit::paintCardShadow(*painter, l.card, radius, kElevation, t.card.shadow);
    toolkit::paintCard(*painter, QRectF(l.card), radius, t.card.color);
    // The focus ring is inset by 1 px so that its 2 px pen stays within the card's outline.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(t.colors.primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(l.card).adjusted(1, 1, -1, -1), radius, radius);
    }

    painter->setPen(Qt::NoPen);
    painter->setBrush(toolkit::withOpacity(t.colors.primary, 0.12));
    painter->drawEllipse(QRectF(l.avatar));
    toolkit::paintGlyph(*painter, l.avatar, glyphs::miscellaneousServices, t.colors.primary, 22);

    // Text takes the option palette's WindowText colour, while the card colours come from the
    // theme.
    const QColor text = option.palette.color(QPalette::WindowText);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    painter->setPen(text);
    painter->setFont(measuresFor(option.font).bold.font());
    painter->drawText(l.title, flags, index.data(ServiceEntryListModel::TypeNameRole).toString());
    painter->setFont(option.font);
    const QStringList lines = linesOf(index);
    // Bounded by both lists, so a line without a matching rect is not drawn.
    for (qsizetype i = 0; i < lines.size() && i < l.lines.size(); ++i)
        painter->drawText(l.lines.at(i), flags, lines.at(i));

    painter->setPen(Qt::NoPen);
    // The model returns the status colour as an 0xAARRGGBB integer, which fromRgba reads including
    // alpha.
    painter->setBrush(QColor::fromRgba(index.data(ServiceEntryListModel::StatusColorRole).toUInt()));
    painter->drawEllipse(QRectF(l.dot));
    // l.express stays a default, empty QRect when the entry has no express mark.
    if (!l.express.isEmpty())
        toolkit::paintGlyph(*painter, l.express, glyphs::bolt, kExpressOrange, kExpress);
    painter->restore();
}

bool ServiceEntryCardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                         const QStyleOptionViewItem &option, const QModelIndex &index) {
    // Only tooltip events on a valid index are handled here; the base class handles everything
    // else.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return toolkit::CardDelegate::helpEvent(event, view, option, index);
    const Layout l = layoutFor(option, index);
    QString tip;
    QRect area;
    // The dot's hit area grows by 3 px on each side, so a 10 px dot becomes a 16 px target. It is
    // tested before the express mark.
    if (l.dot.adjusted(-3, -3, 3, 3).contains(event->pos())) {
        tip = index.data(ServiceEntryListModel::StatusLabelRole).toString();
        area = l.dot;
    } else if (l.express.contains(event->pos())) {
        tip = QStringLiteral("Express");
        area = l.express;
    }
    // When the pointer is over neither part, any open tooltip is hidden and the event is ignored
    // and reported as not handled.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // Passing area makes Qt hide the tooltip once the pointer leaves that rectangle.
    QToolTip::showText(event->globalPos(), tip, view->viewport(), area);
    return true;
}

} // namespace quorvel::app
