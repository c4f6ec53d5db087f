/*
 * Paints each row of a PayslipListModel as a rounded, bordered card. A PDF badge sits on the left,
 * a chevron on the right, and the title and amount lines between them. sizeHint and paint both
 * take text heights from lineHints with fonts built from the current theme, so the row height and
 * the painted lines agree. paint then splits the available height between the two lines with
 * shareHeight and elides either line that is too wide. Press, hover and focus are read from the
 * view and the style option at paint time.
 */
#include "app/employee/payslips/payslip_card_delegate.h"

#include "app/employee/payslips/payslip_list_model.h"
#include "app/ui/themed_text.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel::app {

namespace {

namespace glyphs = toolkit::glyphs;

constexpr int kRadius = 20;
constexpr QMargins kPadding(16, 14, 16, 14);
constexpr int kSpacing = 14;
constexpr int kBadge = 48;
constexpr int kChevron = 24;
constexpr int kLineGap = 2;
// Used only as each card's bottom margin.
constexpr int kGap = 12; // between cards

struct Fonts {
    QFont title;
    QFont amount;
};

// The title is 16 px bold and the amount 13 px normal, both built through styledFont from the
// given theme.
Fonts fonts(const toolkit::ThemeData &t) {
    return {styledFont(t, 16, QFont::Bold), styledFont(t, 13, QFont::Normal)};
}

// The heights the two lines ask for, as labels measure them.
QList<int> lineHints(const Fonts &f, const QString &title, const QString &amount) {
    // Both lines are measured without a width, because paint draws each on one elided line.
    return {toolkit::labelTextSize(f.title, title).height(),
            toolkit::labelTextSize(f.amount, amount).height()};
}

// The content height is the tallest of the badge, the two lines with their gap, and the chevron.
// For example, hints of 22 and 18 give 42, so the 48 px badge wins and the card is 48 + 28 = 76.
int contentHeight(const QList<int> &hints) {
    return std::max({kBadge, hints.at(0) + kLineGap + hints.at(1), kChevron});
}

} // namespace

PayslipCardDelegate::PayslipCardDelegate(QObject *parent)
    : toolkit::CardDelegate(parent) {
    // 20 px at the left and right, nothing at the top, and kGap below each card.
    setCardMargins(QMargins(20, 0, 20, kGap));
}

QSize PayslipCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const QList<int> hints =
        lineHints(fonts(toolkit::currentTheme()), index.data(PayslipListModel::TitleRole).toString(),
                  index.data(PayslipListModel::AmountRole).toString());
    const int card = contentHeight(hints) + kPadding.top() + kPadding.bottom();
    // With the example above the row is 76 + 0 + 12 = 88 px tall.
    return QSize(rowWidth(option), card + cardMargins().top() + cardMargins().bottom());
}

void PayslipCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    const QRect card = cardRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // As a tappable surface: fill, the press or hover tint, the border, the focus ring.
    QPainterPath shape;
    // The half-pixel inset puts the 1 px border on pixel centres just inside the card.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter->fillPath(shape, t.colors.surfaceContainerLow);
    // The pressed row is only known when the widget is a CardListView. Pressed takes precedence
    // over hover, with a stronger tint.
    const auto *view = qobject_cast<const toolkit::CardListView *>(option.widget);
    if (view && view->pressedRow() == index)
        painter->fillPath(shape, toolkit::withOpacity(t.colors.onSurface, 0.10));
    else if (option.state & QStyle::State_MouseOver)
        painter->fillPath(shape, toolkit::withOpacity(t.colors.onSurface, 0.04));
    painter->setPen(QPen(toolkit::withOpacity(t.colors.outlineVariant, 0.45), 1));
    painter->drawPath(shape);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(t.colors.primary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), kRadius, kRadius);
    }

    const Fonts f = fonts(t);
    const QRect inner = card.marginsRemoved(kPadding);
    // The badge is centred vertically within the padded area, as the chevron below is.
    const QRect badge(inner.left(), inner.top() + (inner.height() - kBadge) / 2, kBadge, kBadge);
    painter->setPen(Qt::NoPen);
    painter->setBrush(toolkit::withOpacity(t.colors.primary, 0.10));
    painter->drawRoundedRect(QRectF(badge), 14, 14);
    toolkit::paintGlyph(*painter, badge, glyphs::pictureAsPdf, t.colors.primary, 26);

    // The chevron's right edge sits on the inner area's right edge.
    const QRect chevron(inner.right() + 1 - kChevron, inner.top() + (inner.height() - kChevron) / 2, kChevron,
                        kChevron);
    toolkit::paintGlyph(*painter, chevron, glyphs::chevronRight, t.colors.onSurfaceVariant, kChevron);

    // The text column spans the space between the badge plus spacing and the chevron minus
    // spacing.
    const QRect texts(badge.right() + 1 + kSpacing, inner.top(),
                      chevron.left() - kSpacing - (badge.right() + 1 + kSpacing), inner.height());
    // The two lines share the height as two labels in a column do.
    const QString title = index.data(PayslipListModel::TitleRole).toString();
    const QString amount = index.data(PayslipListModel::AmountRole).toString();
    const QList<int> heights = toolkit::shareHeight(texts.height(), kLineGap, lineHints(f, title, amount));
    const QRect titleRect(texts.left(), texts.top(), texts.width(), heights.at(0));
    const QRect amountRect(texts.left(), titleRect.bottom() + 1 + kLineGap, texts.width(), heights.at(1));
    const QFontMetrics titleMetrics(f.title);
    const QFontMetrics amountMetrics(f.amount);
    painter->setFont(f.title);
    painter->setPen(t.colors.onSurface);
    // Each line is elided to the column width and centred vertically within its shared height.
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(title, Qt::ElideRight, texts.width()));
    painter->setFont(f.amount);
    painter->setPen(t.colors.onSurfaceVariant);
    painter->drawText(amountRect, Qt::AlignLeft | Qt::AlignVCenter,
                      amountMetrics.elidedText(amount, Qt::ElideRight, texts.width()));
    painter->restore();
}

} // namespace quorvel::app
