#pragma once

#include "toolkit/theme/icons.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorvel::toolkit {

// A widget stacked right below `target` in the target's parent, larger than
// the target by `margins`, that paints what lies around and under it (a
// shadow): drawn by the painter instead of a graphics effect, and outside
// every layout, so layouts stay as they are. It follows the target's
// geometry, visibility, stacking and parent, takes neither the pointer nor
// the focus, and goes with the target.
class Underlay : public QWidget {
    Q_OBJECT
public:
    // Paints with `target` being the target's rect in the underlay.
    using Painter = std::function<void(QPainter &painter, const QRectF &target)>;

    Underlay(QWidget *target, const QMargins &margins, Painter painter);

    QWidget *target() const { return m_target; }
    void setMargins(const QMargins &margins);
    // Takes the target's geometry, stacking and visibility again.
    void follow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_target;
    QMargins m_margins;
    Painter m_painter;
};

// Gives `target` the shadow of a rounded rect of its size (see paintShadow).
Underlay *addShadow(QWidget *target, qreal radius, qreal elevation, ThemeColor color);

} // namespace quorvel::toolkit
