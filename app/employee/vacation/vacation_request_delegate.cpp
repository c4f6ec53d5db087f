/*
 * Paints and sizes each row of the vacation request list as a bordered card, with the period and
 * details texts stacked on the left and a tinted status chip centred vertically at the right.
 * sizeHint and paint build the same fonts from the option's font through fonts(), so measured
 * heights and painted sizes agree. sizeHint takes the taller of the two stacked lines and the
 * chip, then adds the padding and the card margins. paint reads the model's period, details,
 * status label and status colour roles. It draws the card, a focus ring when focused, and the
 * chip, then elides both texts to the width left of the chip.
 */
#include "app/employee/vacation/vacation_request_delegate.h"

#include "app/employee/vacation/vacation_request_list_model.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_painter.h"

#include <QPainter>

#include <algorithm>

namespace quorvel::app {

namespace {

// Pen colour of the details line, used in every theme.
const QColor kGrey(0x9E, 0x9E, 0x9E);
constexpr int kRadius = 12;
// The layout's padding inside the card's 1 px border.
constexpr QMargins kPadding(17, 13, 17, 13);
constexpr int kSpacing = 12;
// Vertical space between the period and details lines; sizeHint and paint must use the same value
// or rows would clip or leave gaps.
constexpr int kLineGap = 4;
constexpr int kGap = 8;           // between rows
constexpr int kChipPaddingX = 11; // padding and border beside the chip's text

struct Fonts {
    QFont period;
    QFont details;
    QFont chip;
};

// The texts keep the plain label's style at their own sizes.
Fonts fonts(const QFont &base) {
    Fonts f{base, base, base};
    f.period.setPixelSize(16);
    f.period.setBold(true);
    f.details.setPixelSize(13);
    f.chip.setPixelSize(12);
    f.chip.setBold(true);
    return f;
}

// Natural heights in a fixed order, period first, then details; sizeHint and the paint-time split
// both index them as 0 and 1.
QList<int> lineHints(const Fonts &f, const QString &period, const QString &details) {
    return {toolkit::labelTextSize(f.period, period).height(),
            toolkit::labelTextSize(f.details, details).height()};
}

// The chip's height is fixed by its font; its width is the label's.
QSize chipSize(const Fonts &f, const QString &status) {
    // The width grows with the label, for example a 40 px label gives 40 + 2 * 11 = 62 px; the
    // height is the font's line height plus 8, so an empty status still yields a full-height chip.
    return QSize(toolkit::labelTextSize(f.chip, status).width() + 2 * kChipPaddingX,
                 QFontMetrics(f.chip).height() + 8);
}

} // namespace

VacationRequestDelegate::VacationRequestDelegate(QObject *parent)
    : toolkit::CardDelegate(parent) {
    // Only a bottom margin, so consecutive cards are kGap apart; sizeHint adds it to the row
    // height.
    setCardMargins(QMargins(0, 0, 0, kGap));
}

QSize VacationRequestDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const Fonts f = fonts(option.font);
    const QList<int> hints = lineHints(f, index.data(VacationRequestListModel::PeriodRole).toString(),
                                       index.data(VacationRequestListModel::DetailsRole).toString());
    const int chip = chipSize(f, index.data(VacationRequestListModel::StatusLabelRole).toString()).height();
    // Example: period 20 px, details 16 px and a 23 px chip give max(20 + 4 + 16, 23) = 40, plus
    // 13 + 13 padding = 66. With the 8 px bottom margin, the row is 74.
    const int card =
        std::max(hints.at(0) + kLineGap + hints.at(1), chip) + kPadding.top() + kPadding.bottom();
    return QSize(rowWidth(option), card + cardMargins().top() + cardMargins().bottom());
}

void VacationRequestDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    const Fonts f = fonts(option.font);
    const QRect card = cardRect(option.rect);
    // save/restore keeps the antialiasing, pen, brush and font changes below from leaking into the
    // view's painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor border = t.isDark() ? QColor(0x42, 0x42, 0x42) : QColor(0xE0, 0xE0, 0xE0);
    toolkit::paintCard(*painter, QRectF(card), kRadius, t.colors.surface, border, 1);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(t.colors.primary, 2));
        painter->setBrush(Qt::NoBrush);
        // Inset by 1 px so the 2 px stroke lies over the card's own border inside the card rect
        // instead of straddling its edge.
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), kRadius, kRadius);
    }

    const QRect inner = card.marginsRemoved(kPadding);
    const QString status = index.data(VacationRequestListModel::StatusLabelRole).toString();
    const QColor statusColor =
        QColor::fromRgba(index.data(VacationRequestListModel::StatusColorRole).toUInt());
    const QSize chipHint = chipSize(f, status);
    // QRect::right() is left + width - 1, so the + 1 makes the chip end exactly at inner's right
    // pixel; the vertical centring rounds down on odd differences.
    const QRect chip(
        QPoint(inner.right() + 1 - chipHint.width(), inner.top() + (inner.height() - chipHint.height()) / 2),
        chipHint);
    toolkit::paintTintedChip(*painter, chip, status, f.chip, statusColor);

    // The texts get what lies left of the chip minus kSpacing, so a longer status label narrows
    // both text lines.
    const QRect texts(inner.left(), inner.top(), chip.left() - kSpacing - inner.left(), inner.height());
    const QString period = index.data(VacationRequestListModel::PeriodRole).toString();
    const QString details = index.data(VacationRequestListModel::DetailsRole).toString();
    // The texts' height is split between the two lines and the gap, starting from their natural
    // heights, so the painted lines follow the card's actual height.
    const QList<int> heights = toolkit::shareHeight(texts.height(), kLineGap, lineHints(f, period, details));
    const QRect periodRect(texts.left(), texts.top(), texts.width(), heights.at(0));
    // bottom() + 1 is the first pixel below the period rect; the details line starts kLineGap
    // below that.
    const QRect detailsRect(texts.left(), periodRect.bottom() + 1 + kLineGap, texts.width(), heights.at(1));
    painter->setFont(f.period);
    painter->setPen(option.palette.color(QPalette::WindowText));
    // Elided to the text column's width so a long period never runs under the chip.
    painter->drawText(periodRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(f.period).elidedText(period, Qt::ElideRight, texts.width()));
    painter->setFont(f.details);
    painter->setPen(kGrey);
    painter->drawText(detailsRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(f.details).elidedText(details, Qt::ElideRight, texts.width()));
    painter->restore();
}

} // namespace quorvel::app
