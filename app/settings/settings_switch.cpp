/*
 * Paints a check box as a pill-shaped track with a round thumb and takes clicks anywhere in its
 * rectangle. The checked, enabled and focus states come from the QCheckBox base. Each repaint
 * reads them, and the current theme's colours, afresh.
 */
#include "app/settings/settings_switch.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"

#include <QPainter>

namespace quorvel::app {

namespace {
constexpr int kTrackWidth = 52;
constexpr int kTrackHeight = 32;
} // namespace

SettingsSwitch::SettingsSwitch(const QString &accessibleName, QWidget *parent)
    : QCheckBox(parent) {
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SettingsSwitch::sizeHint() const {
    // The 4 extra pixels leave room for the focus ring drawn 1 pixel outside the track: 52 x 32
    // gives a hint of 56 x 36.
    return QSize(kTrackWidth + 4, kTrackHeight + 4);
}

bool SettingsSwitch::hitButton(const QPoint &pos) const {
    // The whole widget rectangle counts as a hit, so a click on the track or its margin toggles
    // the switch.
    return rect().contains(pos);
}

void SettingsSwitch::paintEvent(QPaintEvent *) {
    const toolkit::ThemeData &t = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the track in whatever size the layout gives; at the hinted 56 x 36 it starts at (2,
    // 2).
    const QRectF track((width() - kTrackWidth) / 2.0, (height() - kTrackHeight) / 2.0, kTrackWidth,
                       kTrackHeight);
    const qreal radius = kTrackHeight / 2.0;
    const bool on = isChecked();
    const qreal opacity = isEnabled() ? 1.0 : 0.38;
    p.setOpacity(opacity);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(t.colors.primary);
    } else {
        p.setPen(QPen(t.colors.outline, 2));
        p.setBrush(t.colors.surfaceContainerHighest);
    }
    // Inset by 1 pixel so the 2-pixel outline of the off state stays inside the track rectangle.
    p.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    const qreal thumb = on ? 24 : 16;
    // The thumb centre sits one radius (16) from the track's end, so the 24-pixel on thumb leaves
    // 4 pixels to the edge and the 16-pixel off thumb leaves 8.
    const qreal cx = on ? track.right() - radius : track.left() + radius;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(Qt::white) : t.colors.outline);
    p.drawEllipse(QPointF(cx, track.center().y()), thumb / 2, thumb / 2);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(toolkit::withOpacity(t.colors.primary, 0.5), 2));
        p.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
}

} // namespace quorvel::app
