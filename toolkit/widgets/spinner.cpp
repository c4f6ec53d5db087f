/*
 * Paints a circular progress indicator. A track circle is drawn and then, once a value is set, a
 * clockwise arc from twelve o'clock covering that fraction; without a value it draws a turning arc
 * whose length pulses. The 16 ms timer only schedules repaints, and the arc's phase comes from the
 * elapsed clock, so missed ticks do not slow it. The timer runs only while the widget is visible
 * and has no value, rechecked on show, hide and setValue.
 */
#include "toolkit/widgets/spinner.h"

#include "toolkit/theme/theme_controller.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel::toolkit {

Spinner::Spinner(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("spinner"));
    setAccessibleName(tr("Loading"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_clock.start();
    onThemeChanged(this, [this](const ThemeData &) {
        updateGeometry();
        update();
    });
}

void Spinner::setDiameter(int diameter) {
    m_diameter = diameter;
    updateGeometry();
    update();
}

void Spinner::setStrokeWidth(qreal width) {
    m_stroke = width;
    update();
}

void Spinner::setColor(ThemeColor color) {
    m_color = std::move(color);
    update();
}

void Spinner::setTrackColor(ThemeColor color) {
    m_track = std::move(color);
    update();
}

void Spinner::setValue(std::optional<qreal> value) {
    // Values are clamped to 0..1, e.g. 1.5 draws a full circle.
    m_value = value ? std::optional<qreal>(std::clamp<qreal>(*value, 0, 1)) : std::nullopt;
    updateTimer();
    update();
}

int Spinner::diameter() const {
    // A diameter of zero or less falls back to the theme's size.
    return m_diameter > 0 ? m_diameter : currentTheme().progress.circularSize;
}

QSize Spinner::sizeHint() const {
    return QSize(diameter(), diameter());
}

void Spinner::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    updateTimer();
}

void Spinner::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    updateTimer();
}

void Spinner::updateTimer() {
    if (isVisible() && !m_value)
        m_timer.start();
    else
        m_timer.stop();
}

void Spinner::paintEvent(QPaintEvent *) {
    const ThemeData &theme = currentTheme();
    const qreal stroke = m_stroke > 0 ? m_stroke : theme.progress.strokeWidth;
    const int d = std::min({diameter(), width(), height()});
    // The box is inset by half the stroke, so the pen stays inside the d by d square centred in
    // the widget.
    const QRectF box((width() - d) / 2.0 + stroke / 2, (height() - d) / 2.0 + stroke / 2, d - stroke,
                     d - stroke);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor track = m_track ? m_track(theme) : theme.progress.circularTrack;
    if (track.alpha() > 0) {
        p.setPen(QPen(track, stroke));
        p.drawEllipse(box);
    }
    QPen pen(m_color ? m_color(theme) : theme.progress.color, stroke);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    if (m_value) {
        // Angles are in sixteenths of a degree and positive is counter-clockwise. So 90*16 is
        // twelve o'clock and a negative span runs clockwise; a value of 0.25 gives -1440, a
        // quarter turn.
        p.drawArc(box, 90 * 16, -int(std::round(*m_value * 360 * 16)));
        return;
    }
    // One turn of the head every 1.33 s while the tail grows and shrinks over 1.33 s.
    const qreal t = (m_clock.elapsed() % 1333) / 1333.0;
    const qreal rotation = (m_clock.elapsed() % 2666) / 2666.0 * 360 * 2;
    // sweep goes from 20 degrees at t = 0 up to 270 at t = 0.5 and back. rotation gives two turns
    // per 2666 ms, and t * 290 moves the start further clockwise while the arc grows.
    const qreal sweep = 20 + 250 * (0.5 - 0.5 * std::cos(2 * M_PI * t));
    const qreal start = -(rotation + t * 290);
    p.drawArc(box, int(std::round((90 + start) * 16)), -int(std::round(sweep * 16)));
}

} // namespace quorvel::toolkit
