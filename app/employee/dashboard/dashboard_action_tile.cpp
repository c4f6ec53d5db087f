/*
 * Draws and animates a dashboard navigation tile. The press, release, move and focus-out handlers
 * compare the button's down state and call animateTo, which drives m_scale; each animation step
 * repaints. paintEvent scales an inset area about its centre, then paints the shadow, gradient
 * body, focus ring, icon box, title and up to two subtitle lines. A click runs onTap, and a theme
 * change repaints.
 */
#include "app/employee/dashboard/dashboard_action_tile.h"

#include "app/employee/dashboard/dashboard_paint.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace quorvel::app {

namespace {
constexpr qreal kRadius = 28;
constexpr int kShadowMargin = 8; // room for the shadow inside the widget
constexpr int kPadding = 18;

// Up to `maxLines` lines of `text` wrapped to `width`; the last one cut with an ellipsis.
QStringList wrapLines(const QString &text, const QFont &font, qreal width, int maxLines) {
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // When the line about to be added would be the last one allowed, all remaining text is
        // elided onto it instead of being laid out further. With maxLines 2, the first line wraps
        // normally and the second holds everything after it.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // Trimmed so the blank at a wrap point neither indents nor pads a line.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

DashboardActionTile::DashboardActionTile(const QString &title, const QString &subtitle, char32_t glyph,
                                         std::function<void()> onTap, std::optional<QColor> color,
                                         QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_subtitle(subtitle)
    , m_glyph(glyph)
    , m_onTap(std::move(onTap))
    , m_color(std::move(color)) {
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Fixed vertical policy with expanding width: the tile stretches sideways but keeps the
    // 150-pixel height of its size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_press.setDuration(kPressMs);
    // Each animation step writes the scale and repaints; paintEvent reads only m_scale, so nothing
    // else tracks the animation.
    connect(&m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toReal();
        update();
    });
    // clicked fires for completed taps and for keyboard activation alike, so onTap runs in both
    // cases; an empty callback is ignored.
    connect(this, &QAbstractButton::clicked, this, [this]() {
        if (m_onTap)
            m_onTap();
    });
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { update(); });
}

QColor DashboardActionTile::tileColor() const {
    return m_color.value_or(toolkit::currentTheme().colors.primary);
}

QSize DashboardActionTile::sizeHint() const {
    return QSize(180, 150);
}

void DashboardActionTile::animateTo(qreal scale) {
    m_press.stop();
    // Starting from the current scale lets a release during the press animation turn back from
    // wherever it stopped, for example from 0.98 to 1.0.
    m_press.setStartValue(m_scale);
    m_press.setEndValue(scale);
    m_press.start();
}

void DashboardActionTile::mousePressEvent(QMouseEvent *event) {
    QAbstractButton::mousePressEvent(event);
    // The down state is checked after the base handler, so the tile only shrinks for a press the
    // button actually took.
    if (isDown())
        animateTo(kPressedScale);
}

void DashboardActionTile::mouseReleaseEvent(QMouseEvent *event) {
    QAbstractButton::mouseReleaseEvent(event);
    animateTo(1.0);
}

void DashboardActionTile::mouseMoveEvent(QMouseEvent *event) {
    const bool wasDown = isDown();
    QAbstractButton::mouseMoveEvent(event);
    // Dragging off the tile cancels the press; back on it presses again.
    if (wasDown != isDown())
        animateTo(isDown() ? kPressedScale : 1.0);
}

void DashboardActionTile::focusOutEvent(QFocusEvent *event) {
    QAbstractButton::focusOutEvent(event);
    if (m_scale != 1.0)
        animateTo(1.0); // a cancelled press
}

void DashboardActionTile::paintEvent(QPaintEvent *) {
    const QColor color = tileColor();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The area leaves 8 px at the sides, 4 at the top and 12 at the bottom, so the downward shadow
    // stays inside the widget. At 180×150, the area is 164×134 at (8,4).
    const QRectF area =
        QRectF(rect()).adjusted(kShadowMargin, kShadowMargin / 2.0, -kShadowMargin, -kShadowMargin * 1.5);
    // Scale about the centre.
    p.translate(area.center());
    p.scale(m_scale, m_scale);
    p.translate(-area.center());

    paintSoftShadow(p, area, kRadius, toolkit::withOpacity(color, 0.30));
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, toolkit::withOpacity(color, 0.85));
    gradient.setColorAt(1, color);
    QPainterPath shape;
    shape.addRoundedRect(area, kRadius, kRadius);
    p.fillPath(shape, gradient);
    if (hasFocus()) {
        p.setPen(QPen(toolkit::currentTheme().focusRing, 2));
        p.drawPath(shape);
    }

    const QRectF content = area.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // The icon on a white square at 15 %.
    const QRectF iconBox(content.topLeft(), QSizeF(40, 40));
    QPainterPath box;
    box.addRoundedRect(iconBox, 12, 12);
    p.fillPath(box, toolkit::withOpacity(Qt::white, 0.15));
    // A 22-pixel glyph centred in the 40-pixel box, rendered at the device pixel ratio so it stays
    // sharp on dense screens.
    p.drawPixmap(QRectF(iconBox.center() - QPointF(11, 11), QSizeF(22, 22)).toRect(),
                 toolkit::glyphPixmap(m_glyph, Qt::white, 22, devicePixelRatioF()));

    // Title and subtitle from the bottom up.
    const QFont subtitleFont = dashboardFont(12, QFont::Medium);
    const QStringList subtitleLines = wrapLines(m_subtitle, subtitleFont, content.width(), 2);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    // The subtitle block is measured first, up from the bottom edge, so the title sits 2 px above
    // however many lines the subtitle took.
    qreal y = content.bottom() - subtitleMetrics.height() * subtitleLines.size();
    const QFont titleFont = dashboardFont(16, QFont::ExtraBold, -0.5);
    const QFontMetricsF titleMetrics(titleFont);
    const qreal titleTop = y - 2 - titleMetrics.height();
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(QRectF(content.left(), titleTop, content.width(), titleMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(m_title, Qt::ElideRight, content.width()));
    p.setFont(subtitleFont);
    p.setPen(toolkit::withOpacity(Qt::white, 0.75));
    for (const QString &line : subtitleLines) {
        p.drawText(QRectF(content.left(), y, content.width(), subtitleMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, line);
        y += subtitleMetrics.height();
    }
}

} // namespace quorvel::app
