#pragma once

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QWidget>

class QFont;
class QPainter;
class QString;

namespace quorvel::app::admin {

// The tile of the kit's cards and of the table card: the theme's surface
// colour with a fine outline, rounded, over the toolkit's painted shadow of
// a card. `rect` is the widget's; the tile keeps adminCardShadowMargins()
// free around it for the shadow.
void paintAdminCard(QPainter &painter, const QRectF &rect, qreal radius = 12);
QMargins adminCardShadowMargins();
// The same tile, painted only where `dirty` lies (a paint event's region), at
// the same pixels: cheaply inside it, where it is one flat colour.
void paintAdminCard(QPainter &painter, const QRect &rect, qreal radius, const QRegion &dirty);

// A fully rounded pill: the text in `color` on `color` at `fillOpacity`,
// inset `padding` (sides, top and bottom). pillSize gives the room it takes.
QSize pillSize(const QString &text, const QFont &font, QSize padding);
void paintPill(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
               const QColor &color, qreal fillOpacity);

// A container painted as that card; its children are laid out inside it
// (its contents margins keep them off the shadow).
class AdminCard : public QWidget {
    Q_OBJECT
public:
    explicit AdminCard(QWidget *parent = nullptr, qreal radius = 12);

    qreal radius() const { return m_radius; }
    // Clips `content`, a child laid out inside the card, to the card's rounded
    // shape, so nothing it paints (a header's background, a row) stands out
    // of the corners.
    void clipContent(QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateClip();

    qreal m_radius = 12;
    QPointer<QWidget> m_clipped;
};

} // namespace quorvel::app::admin
