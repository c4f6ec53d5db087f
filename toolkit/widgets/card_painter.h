#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QRectF>
#include <QString>

class QFont;

class QPainter;

// Painting of cards for delegates, which draw many cards without a widget
// each: the same shapes and shadows as the toolkit's surfaces.
namespace quorvel::toolkit {

// How far the shadow of a card at `elevation` reaches past the card.
QMargins cardShadowReach(qreal elevation);

// The soft shadow below a card at `elevation`, painted before the card. The
// one place where list cards get their shadow.
void paintCardShadow(QPainter &painter, const QRect &card, qreal radius, qreal elevation,
                     const QColor &color);

// A rounded card: filled, with an optional border of `borderWidth` drawn
// inside its edge (an invalid colour draws none).
void paintCard(QPainter &painter, const QRectF &card, qreal radius, const QColor &fill,
               const QColor &border = QColor(), qreal borderWidth = 1);

// A fully rounded chip in one colour: filled with it at 10 %, bordered with
// it at 20 %, the text in it, centred.
void paintTintedChip(QPainter &painter, const QRect &chip, const QString &text, const QFont &font,
                     const QColor &color);

// Painted cards take the look of the widgets they replace, so they measure
// and place their texts as labels in box layouts do.

// The size a plain-text label asks for: one line, or the text wrapped at
// word boundaries to `wrapWidth` when that is given.
QSize labelTextSize(const QFont &font, const QString &text, int wrapWidth = -1);

// How a column layout shares `height` among items that may grow (labels)
// with `gap` between them: equally, except that none gets less than its hint.
QList<int> shareHeight(int height, int gap, const QList<int> &hints);

// A glyph of the icon font, `size` pixels, centred in `box`.
void paintGlyph(QPainter &painter, const QRect &box, char32_t glyph, const QColor &color, int size);

} // namespace quorvel::toolkit
