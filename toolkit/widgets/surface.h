#pragma once

#include "toolkit/theme/icons.h"
#include "toolkit/widgets/surface_effect.h"

#include <QFrame>

namespace quorvel::toolkit {

// A rounded, filled area with an elevation shadow whose children are clipped
// to its shape: the base of cards, dialogs and sheets. Colours given as
// ThemeColor follow theme switches.
class Surface : public QFrame {
    Q_OBJECT
public:
    explicit Surface(QWidget *parent = nullptr);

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    ThemeColor m_color;
    ThemeColor m_border;
    ThemeColor m_shadow;
    qreal m_borderWidth = 0;
    qreal m_radius = 12;
    qreal m_elevation = 0;
    Corners m_corners = Corners::All;
    bool m_clip = true;
    SurfaceEffect *m_effect = nullptr;
};

} // namespace quorvel::toolkit
