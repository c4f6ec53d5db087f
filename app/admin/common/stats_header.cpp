/*
 * Paints the summary cards and lays them out in a grid that follows the header's width. Each
 * StatsCard paints its own surface and a tinted icon box, and holds its label and value as labels
 * placed to the right of the box. setSpec skips a spec that has not changed and repaints only when
 * the card's look changes. StatsHeader adds cards as needed and reports a height for each width so
 * its layout can size it. On every resize it places the cards tile by tile, with shadow margins
 * around each tile.
 */
#include "app/admin/common/stats_header.h"

#include "app/admin/common/admin_layout.h"
#include "app/admin/common/admin_surface.h"
#include "app/ui/themed_text.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app::admin {

namespace {
constexpr int kIconBox = 40;
constexpr int kIconGlyph = 22;
constexpr int kPadding = 16;
constexpr int kIconGap = 12;
constexpr int kValuePixels = 20;
constexpr int kSmallestValuePixels = 10;
} // namespace

StatsCard::StatsCard(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("statsCard"));
    setContentsMargins(adminCardShadowMargins());
    auto *column = new QVBoxLayout(this);
    // The left margin leaves room for the painted icon box: 16 + 40 + 12 = 68 px.
    column->setContentsMargins(kPadding + kIconBox + kIconGap, kPadding, kPadding, kPadding);
    column->setSpacing(2);
    m_label = makeStyledLabel({}, 13, QFont::DemiBold, hintColor(), this);
    m_label->setObjectName(QStringLiteral("statsCardLabel"));
    // A minimum width of 1 lets the card narrow past the label's text; elideLabel shortens the
    // text to fit instead.
    m_label->setMinimumWidth(1);
    m_value = makeStyledLabel({}, kValuePixels, QFont::Bold, toolkit::colors::onSurface(), this);
    m_value->setObjectName(QStringLiteral("statsCardValue"));
    column->addStretch(1);
    column->addWidget(m_label);
    column->addWidget(m_value);
    column->addStretch(1);
    // The accent depends on whether the theme is dark, so any theme change repaints the card.
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { update(); });
}

void StatsCard::setSpec(const StatsCardSpec &spec) {
    // A redraw mostly brings the same cards or new values only: the card
    // itself (box, glyph, label) is painted again only when its look changes.
    const bool sameLook = spec.glyph == m_spec.glyph && spec.label == m_spec.label &&
                          spec.lightThemeAccent == m_spec.lightThemeAccent &&
                          spec.darkThemeAccent == m_spec.darkThemeAccent &&
                          spec.valueShrinksToFit == m_spec.valueShrinksToFit && !m_label->text().isEmpty();
    if (sameLook && spec.value == m_spec.value)
        return;
    m_spec = spec;
    // One line with an ellipsis: the label is elided to the room it gets.
    m_label->setToolTip(spec.label);
    elideLabel();
    m_value->setText(spec.value);
    fitValue();
    setAccessibleName(spec.label + QStringLiteral(": ") + spec.value);
    if (!sameLook)
        update();
}

QColor StatsCard::accent() const {
    return toolkit::currentTheme().isDark() ? m_spec.darkThemeAccent : m_spec.lightThemeAccent;
}

QSize StatsCard::sizeHint() const {
    // The content's height, at least the 40 px icon box, plus padding and the shadow margins; the
    // width of 200 is only a preference.
    const int height = std::max(kIconBox, m_label->sizeHint().height() + 2 + m_value->sizeHint().height());
    const QMargins m = contentsMargins();
    return {200, height + 2 * kPadding + m.top() + m.bottom()};
}

QSize StatsCard::minimumSizeHint() const {
    // At its narrowest the card still holds the icon box with padding on both sides.
    return {kIconBox + 2 * kPadding, sizeHint().height()};
}

void StatsCard::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    paintAdminCard(p, rect(), 12, event->region());
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = accent();
    const QRect inner = contentsRect();
    // The box sits 16 px in from the contents' left edge and is centred vertically.
    const QRectF box(inner.left() + kPadding, inner.top() + (inner.height() - kIconBox) / 2.0, kIconBox,
                     kIconBox);
    p.setPen(Qt::NoPen);
    p.setBrush(toolkit::withOpacity(color, 0.16));
    p.drawRoundedRect(box, 10, 10);
    // A glyph of 0 leaves the tinted box without an icon.
    if (m_spec.glyph != 0) {
        p.drawPixmap(
            QPointF(box.left() + (kIconBox - kIconGlyph) / 2.0, box.top() + (kIconBox - kIconGlyph) / 2.0),
            toolkit::glyphPixmap(m_spec.glyph, color, kIconGlyph, devicePixelRatioF()));
    }
}

void StatsCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    elideLabel();
    // Both the elided label and the value's font size depend on the width, so every resize works
    // them out again.
    fitValue();
}

void StatsCard::fitValue() {
    if (!m_spec.valueShrinksToFit)
        return;
    // The room is the contents width less the 68 px left inset and the 16 px right padding; for
    // example, 300 px of contents leaves 216 px.
    const int room = contentsRect().width() - (kPadding + kIconBox + kIconGap) - kPadding;
    QFont font = m_value->font();
    int size = kValuePixels;
    font.setPixelSize(size);
    // Shrinks one pixel at a time from 20 px and stops at 10 px, even if the value still does not
    // fit.
    while (size > kSmallestValuePixels && QFontMetrics(font).horizontalAdvance(m_spec.value) > room)
        font.setPixelSize(--size);
    m_value->setMinimumWidth(1);
    m_value->setFont(font);
}

void StatsCard::elideLabel() {
    // One line with an ellipsis: a QLabel has none of its own.
    const int room = contentsRect().width() - (kPadding + kIconBox + kIconGap) - kPadding;
    m_label->setText(
        QFontMetrics(m_label->font()).elidedText(m_spec.label, Qt::ElideRight, std::max(room, 0)));
}

StatsHeader::StatsHeader(int wideColumns, QWidget *parent)
    : QWidget(parent)
    , m_wideColumns(wideColumns) {
    setObjectName(QStringLiteral("statsHeader"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Height-for-width lets the enclosing layout ask heightForWidth as the row count changes with
    // the width; vertically the header keeps exactly that height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StatsHeader::setCards(const QList<StatsCardSpec> &cards) {
    // Cards are only ever added here; when a list is shorter than before, the extra cards keep
    // their previous spec.
    while (m_cards.size() < cards.size()) {
        auto *card = new StatsCard(this);
        // A child created after its parent is shown stays hidden until shown explicitly.
        card->show();
        m_cards.append(card);
    }
    for (qsizetype i = 0; i < cards.size(); ++i)
        m_cards.at(i)->setSpec(cards.at(i));
    // updateGeometry tells the layout the height may have changed, and relayout places the cards
    // at the current width.
    updateGeometry();
    relayout();
}

int StatsHeader::columns() const {
    return statsColumns(width(), m_wideColumns);
}

int StatsHeader::cardHeight() const {
    // The tiles' height: the cards' shadows lie outside it.
    const QMargins m = adminCardShadowMargins();
    int height = 0;
    for (const StatsCard *card : m_cards)
        height = std::max(height, card->sizeHint().height() - m.top() - m.bottom());
    return height;
}

int StatsHeader::heightForWidth(int width) const {
    if (m_cards.isEmpty())
        return 0;
    const int cols = statsColumns(width, m_wideColumns);
    // Ceiling division: 5 cards in 4 columns make 2 rows, giving two card heights plus one gap.
    const int rows = int((m_cards.size() + cols - 1) / cols);
    return rows * cardHeight() + (rows - 1) * int(kStatsGap);
}

QSize StatsHeader::sizeHint() const {
    return {920, heightForWidth(920)};
}

QSize StatsHeader::minimumSizeHint() const {
    // Before the header has a width, the height is taken at the 920 px reference width.
    return {0, heightForWidth(width() > 0 ? width() : 920)};
}

void StatsHeader::resizeEvent(QResizeEvent *) {
    relayout();
}

void StatsHeader::relayout() {
    const int cols = columns();
    const qreal cardWidth = statsCardWidth(width(), cols);
    const int height = cardHeight();
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const int row = int(i / cols);
        const int col = int(i % cols);
        // x stays fractional, and each tile's left and right edges are rounded on their own, so
        // neighbouring widths may differ by a pixel while the gaps stay even.
        const qreal x = col * (cardWidth + kStatsGap);
        const QRect tile(int(std::lround(x)), row * (height + int(kStatsGap)),
                         int(std::lround(x + cardWidth)) - int(std::lround(x)), height);
        // Each card is grown beyond its tile by the shadow margins, so the shadows spill into the
        // gaps while the tiles stay on the grid.
        m_cards.at(i)->setGeometry(tile.marginsAdded(adminCardShadowMargins()));
    }
    // If the row count changed with the width, the layout is told so it can give the header its
    // new height.
    if (heightForWidth(width()) != this->height())
        updateGeometry();
}

} // namespace quorvel::app::admin
