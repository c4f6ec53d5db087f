/*
 * Paints each row of a SickNoteListModel as a bordered rounded card: a tinted round badge with the
 * health glyph at the left, the status chip at the right, and between them the period above a
 * fixed grey "Krankmeldung" caption. sizeHint and paint both build their fonts from the current
 * theme and the view's font through the same helpers, so the measured line heights and chip size
 * match what is painted. The row height is the tallest of the badge, the two text lines with their
 * gap, and the chip, plus the card padding and the bottom gap between tiles.
 */
#include "app/employee/sick_notes/sick_note_tile_delegate.h"

#include "app/employee/sick_notes/sick_note_list_model.h"
#include "app/ui/themed_text.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_painter.h"

#include <QPainter>

#include <algorithm>

namespace quorvel::app {

namespace {

namespace glyphs = toolkit::glyphs;

// The dashboard's "Gesundheit" tile shows the same image.
constexpr char32_t kHealthGlyph = glyphs::medicalServices;
// Colour of the caption line under the period.
const QColor kGrey(0x9E, 0x9E, 0x9E);
constexpr int kRadius = 14;
constexpr QMargins kPadding(14, 12, 14, 12);
constexpr int kSpacing = 14;
constexpr int kBadge = 44;
constexpr int kLineGap = 2;
constexpr int kGap = 10;                       // between tiles
constexpr QMargins kChipPadding(11, 4, 11, 4); // the chip's padding and border

struct Fonts {
    QFont period;
    QFont caption;
    QFont chip;
};

// sizeHint and paint both call this, so each row is measured in the same fonts it is painted with;
// the period is 15 px bold and the caption 12 px normal, both through styledFont over the theme.
Fonts fonts(const toolkit::ThemeData &t, const QFont &base) {
    // The chip keeps the text style of a plain label, at 11 px bold.
    QFont chip = base;
    chip.setPixelSize(11);
    chip.setBold(true);
    return {styledFont(t, 15, QFont::Bold), styledFont(t, 12, QFont::Normal), chip};
}

// Returns the natural heights of the period line and then the caption line. sizeHint adds them
// with kLineGap, and paint passes them to shareHeight. The caption is measured with the fixed text
// it always shows.
QList<int> lineHints(const Fonts &f, const QString &period) {
    return {toolkit::labelTextSize(f.period, period).height(),
            toolkit::labelTextSize(f.caption, QStringLiteral("Krankmeldung")).height()};
}

// The chip is a label with padding and a border; a framed label adds the
// width of an "x" beside its text.
QSize chipSize(const Fonts &f, const QString &status) {
    const int indent = QFontMetrics(f.chip).horizontalAdvance(u'x');
    return toolkit::labelTextSize(f.chip, status).grownBy(kChipPadding) + QSize(indent, 0);
}

} // namespace

SickNoteTileDelegate::SickNoteTileDelegate(QObject *parent)
    : toolkit::CardDelegate(parent) {
    // Only the bottom margin is set, so consecutive tiles stand kGap px apart; sizeHint adds these
    // margins to the card height.
    setCardMargins(QMargins(0, 0, 0, kGap));
}

QSize SickNoteTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const Fonts f = fonts(toolkit::currentTheme(), option.font);
    const QList<int> hints = lineHints(f, index.data(SickNoteListModel::PeriodRole).toString());
    const int chip = chipSize(f, index.data(SickNoteListModel::StatusLabelRole).toString()).height();
    // Example: with a 20 px period line, a 16 px caption and a 21 px chip, the text column needs
    // 20 + 2 + 16 = 38, so the 44 px badge wins, the card is 44 + 12 + 12 = 68 px, and the row is
    // 68 + 10 = 78 px.
    const int card =
        std::max({kBadge, hints.at(0) + kLineGap + hints.at(1), chip}) + kPadding.top() + kPadding.bottom();
    return QSize(rowWidth(option), card + cardMargins().top() + cardMargins().bottom());
}

void SickNoteTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    const Fonts f = fonts(t, option.font);
    const QRect card = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Fills the card with the lowest surface colour and draws a 1 px outline at 25 % opacity.
    toolkit::paintCard(*painter, QRectF(card), kRadius, t.colors.surfaceContainerLowest,
                       toolkit::withOpacity(t.colors.outline, 0.25), 1);
    // With focus, a 2 px primary ring is drawn over the border, inset by 1 px so the whole stroke
    // stays inside the card.
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(t.colors.primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), kRadius, kRadius);
    }

    const QRect inner = card.marginsRemoved(kPadding);
    // The badge is vertically centred in the padded inner rect.
    const QRect badge(inner.left(), inner.top() + (inner.height() - kBadge) / 2, kBadge, kBadge);
    painter->setPen(Qt::NoPen);
    painter->setBrush(toolkit::withOpacity(t.colors.primary, 0.10));
    painter->drawEllipse(QRectF(badge));
    toolkit::paintGlyph(*painter, badge, kHealthGlyph, t.colors.primary, 22);

    const QString status = index.data(SickNoteListModel::StatusLabelRole).toString();
    // The model gives the colour as an unsigned ARGB integer; fromRgba keeps its alpha.
    const QColor statusColor = QColor::fromRgba(index.data(SickNoteListModel::StatusColorRole).toUInt());
    const QSize chipHint = chipSize(f, status);
    // right() + 1 is the inner rect's exclusive right edge, so the chip ends flush with the
    // padding; it is centred vertically like the badge.
    const QRect chip(
        QPoint(inner.right() + 1 - chipHint.width(), inner.top() + (inner.height() - chipHint.height()) / 2),
        chipHint);
    toolkit::paintTintedChip(*painter, chip, status, f.chip, statusColor);

    // The text column spans from kSpacing after the badge to kSpacing before the chip. Example: an
    // inner rect at x 0 and 300 px wide with a 60 px chip gives a column starting at 58, with the
    // chip at 240 and a width of 240 − 14 − 58 = 168 px.
    const QRect texts(badge.right() + 1 + kSpacing, inner.top(),
                      chip.left() - kSpacing - (badge.right() + 1 + kSpacing), inner.height());
    const QString period = index.data(SickNoteListModel::PeriodRole).toString();
    // shareHeight splits the column height between the two lines around kLineGap, and the caption
    // is placed directly below the period plus the gap.
    const QList<int> heights = toolkit::shareHeight(texts.height(), kLineGap, lineHints(f, period));
    const QRect periodRect(texts.left(), texts.top(), texts.width(), heights.at(0));
    const QRect captionRect(texts.left(), periodRect.bottom() + 1 + kLineGap, texts.width(), heights.at(1));
    painter->setFont(f.period);
    painter->setPen(t.colors.onSurface);
    // Both texts are elided at the right to the column width, so a long period stops before the
    // chip.
    painter->drawText(periodRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(f.period).elidedText(period, Qt::ElideRight, texts.width()));
    painter->setFont(f.caption);
    painter->setPen(kGrey);
    painter->drawText(
        captionRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f.caption).elidedText(QStringLiteral("Krankmeldung"), Qt::ElideRight, texts.width()));
    // Restores the pen, brush, font and render hint changed since save(), so the view's next
    // painting is unaffected.
    painter->restore();
}

} // namespace quorvel::app
