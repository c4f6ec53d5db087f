#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>

namespace quorvel::toolkit {

enum class Corners { All, Top };

// Draws a widget and its children clipped to a rounded shape (antialiased)
// with an elevation shadow below it, as material surfaces do.
class SurfaceEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit SurfaceEffect(QObject *parent = nullptr);

    void setRadius(qreal radius);
    void setCorners(Corners corners);
    void setElevation(qreal elevation);
    void setShadowColor(const QColor &color);
    void setClip(bool clip);

    qreal radius() const { return m_radius; }
    qreal elevation() const { return m_elevation; }

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    int blurRadius() const;
    int shadowOffset() const;
    const QImage &shadowFor(const QSize &deviceSize, qreal dpr);

    qreal m_radius = 12;
    Corners m_corners = Corners::All;
    qreal m_elevation = 0;
    QColor m_shadowColor = Qt::black;
    bool m_clip = true;

    QImage m_shadow;
    QString m_shadowKey;
};

// The rounded outline of a surface in `rect`.
QPainterPath surfacePath(const QRectF &rect, qreal radius, Corners corners);

} // namespace quorvel::toolkit
