#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;

namespace quorvel::app::admin {

// The tile of the kit's cards and of the table card: the theme's surface
// colour with a fine outline, rounded. The one place that decides how a
// card of the list pages looks, so a painted shadow can join it here.
void paintAdminCard(QPainter &painter, const QRectF &rect, qreal radius = 12);

// A container painted as that card; its children are laid out inside.
class AdminCard : public QWidget {
    Q_OBJECT
public:
    explicit AdminCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quorvel::app::admin
