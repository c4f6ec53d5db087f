/*
 * Draws the provision card and its amount area. ProvisionCard builds the title row with the eye
 * button, a ProvisionAmount and the trend row, and paints its own rounded gradient background.
 * render() copies one DashboardData into all of these, and a click on the eye only calls the
 * callback given at construction. ProvisionAmount paints the amount text and two placeholder bars
 * with complementary opacities. Its QVariantAnimation moves that opacity between 0 and 1, and
 * setVisibility() decides whether the change jumps or fades; finishAnimations() forces any running
 * fade to its end.
 */
#include "app/employee/dashboard/provision_card.h"

#include "app/employee/dashboard/dashboard_model.h"
#include "app/employee/dashboard/dashboard_paint.h"
#include "app/employee/dashboard/dashboard_state.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// Used both for the Surface's radius and for the painted shape, so the fill, the clip and the
// shadow share one outline.
constexpr qreal kCardRadius = 24;

// The colour goes in as an ARGB hex style sheet with a transparent background, so the card's
// gradient shows behind the label.
void setWhiteText(QLabel *label, qreal opacity, int pixels, int weight) {
    label->setFont(dashboardFont(pixels, weight));
    const QColor color = toolkit::withOpacity(Qt::white, opacity);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
}

} // namespace

ProvisionAmount::ProvisionAmount(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("provisionAmount"));
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fade.setDuration(kFadeMs);
    m_fade.setEasingCurve(QEasingCurve::Linear);
    // Each animation step stores the new opacity and repaints; paintEvent reads only m_opacity,
    // never the animation itself.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
    // m_pending starts true, so the first accessible name is empty until a visibility is known.
    updateAccessibleName();
}

void ProvisionAmount::setAmount(const QString &text) {
    // The same text again returns early, which skips a repaint and a needless accessible-name
    // update on every render().
    if (text == m_text)
        return;
    m_text = text;
    updateAccessibleName();
    update();
}

void ProvisionAmount::setVisibility(bool pending, bool visible) {
    const bool wasPending = m_pending;
    m_pending = pending;
    if (pending || wasPending) {
        // The first known value shows at once.
        m_fade.stop();
        m_visible = visible;
        m_opacity = visible ? 1.0 : 0.0;
    } else if (visible != m_visible) {
        m_visible = visible;
        m_fade.stop();
        m_fade.setStartValue(m_opacity);
        m_fade.setEndValue(visible ? 1.0 : 0.0);
        // The duration scales with the distance still to go, so a reversal mid-fade keeps the same
        // speed. Example: reversing toward visible at opacity 0.4 gives 300 × 0.6 = 180 ms.
        m_fade.setDuration(int(kFadeMs * std::abs((visible ? 1.0 : 0.0) - m_opacity)));
        m_fade.start();
    }
    updateAccessibleName();
    update();
}

void ProvisionAmount::finishAnimation() {
    // Setting the time to the duration makes the animation give its end value, so m_opacity lands
    // on exactly 0 or 1.
    if (m_fade.state() == QAbstractAnimation::Running)
        m_fade.setCurrentTime(m_fade.duration());
}

void ProvisionAmount::updateAccessibleName() {
    // Follows m_visible, the target of a fade, not the current opacity, so the name changes at
    // once when the fade starts.
    setAccessibleName(m_pending ? QString() : m_visible ? m_text : QStringLiteral("Provision verborgen"));
}

void ProvisionAmount::paintEvent(QPaintEvent *) {
    // While the visibility is unknown neither the amount nor the bars appear, so nothing flashes
    // before the stored choice is read.
    if (m_pending)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Both layers can be drawn in one pass: at opacity 0.5 during a fade the amount and the bars
    // each show at half strength.
    if (m_opacity > 0) {
        p.setOpacity(m_opacity);
        p.setFont(dashboardFont(36, QFont::Black, -1));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }
    if (m_opacity < 1) {
        p.setOpacity(1 - m_opacity);
        // The bars are 32 px high and centred vertically; with the fixed 44 px height the top is
        // (44 − 32) / 2 = 6. They are 120 and 45 px wide, with an 8 px gap before x = 128.
        const qreal top = (height() - 32) / 2.0;
        const QColor bar = toolkit::withOpacity(Qt::white, 0.25);
        QPainterPath bars;
        bars.addRoundedRect(QRectF(0, top, 120, 32), 10, 10);
        bars.addRoundedRect(QRectF(128, top, 45, 32), 10, 10);
        p.fillPath(bars, bar);
    }
}

ProvisionCard::ProvisionCard(std::function<void()> onToggle, QWidget *parent)
    : toolkit::Surface(parent) {
    setObjectName(QStringLiteral("provisionCard"));
    setRadius(kCardRadius);
    setElevation(6);
    // The shadow colour is given as a function of the theme, so it follows the primary colour when
    // the theme changes.
    setShadowColor([](const toolkit::ThemeData &t) { return toolkit::withOpacity(t.colors.primary, 0.30); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 20, 22);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("provisionTitle"));
    setWhiteText(m_title, 1.0, 15, QFont::DemiBold);
    header->addWidget(m_title, 1);
    m_eye = new toolkit::IconButton(glyphs::visibility, QStringLiteral("Provision verbergen"), this);
    m_eye->setObjectName(QStringLiteral("provisionEyeButton"));
    m_eye->setGlyphColor(toolkit::colors::fixed(Qt::white));
    m_eye->setGlyphSize(20);
    m_eye->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255,255,255,46); border: none; "
                                        "border-radius: 12px; }"
                                        "QToolButton:hover { background: rgba(255,255,255,70); }"));
    // The callback is moved into the connection, so the card keeps it for as long as the button
    // lives; the card itself changes no state.
    connect(m_eye, &QToolButton::clicked, this, [onToggle = std::move(onToggle)]() { onToggle(); });
    header->addWidget(m_eye, 0, Qt::AlignTop);
    layout->addLayout(header);

    m_amount = new ProvisionAmount(this);
    layout->addWidget(m_amount);

    m_trend = new QWidget(this);
    m_trend->setObjectName(QStringLiteral("provisionTrend"));
    auto *trendLayout = new QHBoxLayout(m_trend);
    trendLayout->setContentsMargins(0, 0, 0, 0);
    trendLayout->setSpacing(4);
    m_trendArrow = new toolkit::IconLabel(glyphs::trendingUp, 16, {}, m_trend);
    m_trendArrow->setObjectName(QStringLiteral("provisionTrendArrow"));
    trendLayout->addWidget(m_trendArrow);
    m_trendText = new QLabel(m_trend);
    m_trendText->setObjectName(QStringLiteral("provisionTrendText"));
    setWhiteText(m_trendText, 0.80, 12, QFont::Medium);
    trendLayout->addWidget(m_trendText);
    trendLayout->addStretch(1);
    layout->addWidget(m_trend);
}

// Called again on every change of the state; each setter takes the full value, so calling it twice
// with the same data leaves the same result.
void ProvisionCard::render(const DashboardData &data) {
    m_title->setText(u"Provisionen " % data.monthName);
    m_eye->setGlyph(data.earningsVisible ? glyphs::visibility : glyphs::visibilityOff);
    const QString eyeName =
        data.earningsVisible ? QStringLiteral("Provision verbergen") : QStringLiteral("Provision anzeigen");
    m_eye->setAccessibleName(eyeName);
    m_eye->setToolTip(eyeName);
    // The amount is formatted even while hidden; the visibility alone decides whether it or the
    // bars can be seen.
    m_amount->setAmount(formatProvisionAmount(data.currentProvision));
    // setAmount runs before setVisibility, so a fade that starts here already shows the new
    // figure.
    m_amount->setVisibility(data.earningsPending, data.earningsVisible);

    // Without a trend the whole row is hidden; when there is one, rising picks both the arrow
    // glyph and its fixed colour.
    const std::optional<ProvisionTrend> trend = provisionTrend(data.currentProvision, data.lastProvision);
    m_trend->setVisible(trend.has_value());
    if (trend) {
        m_trendArrow->setGlyph(trend->rising ? glyphs::trendingUp : glyphs::trendingDown);
        m_trendArrow->setColor(
            toolkit::colors::fixed(trend->rising ? dashboard_colors::kRising : dashboard_colors::kFalling));
        m_trendText->setText(trend->text);
    }
}

void ProvisionCard::paintEvent(QPaintEvent *) {
    // The primary colour is read from the current theme on each paint, so a theme switch needs
    // only a repaint.
    const QColor primary = toolkit::currentTheme().colors.primary;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, primary);
    gradient.setColorAt(1, toolkit::withOpacity(primary, 0.80));
    QPainterPath shape;
    shape.addRoundedRect(area, kCardRadius, kCardRadius);
    p.fillPath(shape, gradient);
    // The faint circle cut off at the top-right corner.
    p.setClipPath(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(toolkit::withOpacity(Qt::white, 0.05));
    p.drawEllipse(QPointF(area.right() - 20, area.top() + 20), 60, 60);
}

} // namespace quorvel::app
