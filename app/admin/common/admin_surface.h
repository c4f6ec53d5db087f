#pragma once

#include <QMargins>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace quorvel::app::admin {

// The tile of the kit's cards and of the table card: the theme's surface
// colour with a fine outline, rounded, over the toolkit's painted shadow of
// a card. `rect` is the widget's; the tile keeps adminCardShadowMargins()
// free around it for the shadow.
void paintAdminCard(QPainter &painter, const QRectF &rect, qreal radius = 12);
QMargins adminCardShadowMargins();

// A container painted as that card; its children are laid out inside it
// (its contents margins keep them off the shadow).
class AdminCard : public QWidget {
    Q_OBJECT
public:
    explicit AdminCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quorvel::app::admin
