#pragma once

#include "toolkit/theme/icons.h"
#include "toolkit/widgets/surface_shape.h"

#include <QFrame>
#include <QPointer>

namespace quorvel::toolkit {

class Underlay;

// A rounded, filled area with an elevation shadow whose children are clipped
// to its shape: the base of cards, dialogs and sheets. Colours given as
// ThemeColor follow theme switches.
//
// Its painter draws it without a graphics effect: the children are clipped by
// a mask of the shape's whole pixels, and an Underlay below it paints the
// cached nine-slice shadow and the antialiased rim that the mask leaves out.
class Surface : public QFrame {
    Q_OBJECT
public:
    explicit Surface(QWidget *parent = nullptr);
    ~Surface() override;

    void setColor(ThemeColor color);
    void setColor(const QColor &color);
    void setBorder(ThemeColor color, qreal width = 1);
    void setRadius(qreal radius);
    void setCorners(Corners corners);
    void setElevation(qreal elevation);
    void setShadowColor(ThemeColor color);
    void setClip(bool clip);

    QColor color() const;
    qreal radius() const { return m_radius; }
    qreal elevation() const { return m_elevation; }
    bool clips() const { return m_clip; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refresh();
    void updateMask();
    void updateUnderlay();
    void paintBody(QPainter &painter, const QRectF &rect) const;
    void paintUnderlay(QPainter &painter, const QRectF &rect) const;

    ThemeColor m_color;
    ThemeColor m_border;
    ThemeColor m_shadow;
    qreal m_borderWidth = 0;
    qreal m_radius = 12;
    qreal m_elevation = 0;
    Corners m_corners = Corners::All;
    bool m_clip = true;
    QPointer<Underlay> m_underlay;
};

} // namespace quorvel::toolkit
