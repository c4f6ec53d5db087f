#pragma once

#include <QPushButton>

class QPainter;

namespace quorvel::app {

// The look of a card that reacts to taps: the low surface container colour,
// tinted with the on-surface colour while hovered (4 %) or pressed (10 %),
// a 1-pixel border in the outline variant, corner radius 16, and a 2-pixel
// focus ring in the primary colour at 60 % while it has the keyboard focus.
void paintTapCard(QPainter &painter, const QRect &rect, bool pressed, bool hovered, bool focused);

// A card that reacts to a tap and to Space and Enter; read as a button. The
// caller lays out its content in the card's own layout.
class TapCard : public QPushButton {
    Q_OBJECT
public:
    explicit TapCard(const QString &accessibleName, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quorvel::app
