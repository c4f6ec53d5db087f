#pragma once

#include "toolkit/theme/icons.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace quorvel::toolkit {

// The circular progress indicator: indeterminate (a turning arc) until a
// value is set. It only animates while it is visible.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget *parent = nullptr);

    void setDiameter(int diameter);   // default: the theme's (36)
    void setStrokeWidth(qreal width); // default: the theme's (4)
    void setColor(ThemeColor color);  // default: the theme's progress colour
    void setTrackColor(ThemeColor color);
    void setValue(std::optional<qreal> value); // 0..1; empty: indeterminate
    std::optional<qreal> value() const { return m_value; }
    bool isAnimating() const { return m_timer.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTimer();
    int diameter() const;

    int m_diameter = 0;
    qreal m_stroke = 0;
    ThemeColor m_color;
    ThemeColor m_track;
    std::optional<qreal> m_value;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace quorvel::toolkit
