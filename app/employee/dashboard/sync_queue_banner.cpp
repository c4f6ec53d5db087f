/*
 * Draws the offline-queue banner: a rounded card whose fill, border, symbol box, title, button and
 * progress bar all take one state colour. render() sets the texts and the visible parts from a
 * SyncBannerContent. When the form changes after the first render, it animates from the current
 * colour to the new form's colour through m_morph. Each animation step goes through applyColor,
 * which passes the colour to every child, while the first render applies its colour at once. A
 * theme change reapplies the form's colour only when no morph is running, and it always recolours
 * the second line.
 */
#include "app/employee/dashboard/sync_queue_banner.h"

#include "app/employee/dashboard/dashboard_paint.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// Corner radius of the banner outline drawn in paintEvent.
constexpr qreal kRadius = 24;

// The symbol's rounded square, tinted with the state colour at 10 %.
class SymbolBox : public QWidget {
public:
    explicit SymbolBox(QWidget *parent)
        : QWidget(parent) {
        setFixedSize(40, 40);
    }
    // Set by applyColor just before update(); painted at 10 % opacity, so the box itself carries
    // no opaque colour.
    QColor color;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(path, toolkit::withOpacity(color, 0.10));
    }
};

} // namespace

SyncProgressBar::SyncProgressBar(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("syncBannerProgress"));
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Fortschritt"));
}

void SyncProgressBar::setValue(double value) {
    // Clamping keeps the bar inside its track and the description in range: 1.7 becomes 1.0 ("100
    // %"), -0.2 becomes 0 ("0 %"), and 0.456 gives qRound(45.6) = 46, so "46 %".
    m_value = std::clamp(value, 0.0, 1.0);
    setAccessibleDescription(QStringLiteral("%1 %").arg(qRound(m_value * 100)));
    update();
}

void SyncProgressBar::setColor(const QColor &color) {
    m_color = color;
    update();
}

void SyncProgressBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    // Half the height gives fully round ends: with the fixed 6 px height the radius is 3.
    const qreal r = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, r, r);
    p.fillPath(trackPath, toolkit::withOpacity(m_color, 0.10));
    // At zero only the faint track is painted; the solid bar covers the left m_value share of the
    // width.
    if (m_value > 0) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(track.left(), track.top(), track.width() * m_value, track.height()), r, r);
        p.fillPath(bar, m_color);
    }
}

SyncQueueBanner::SyncQueueBanner(std::function<void()> onSend, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("syncQueueBanner"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 14, 16, 14);
    outer->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->setSpacing(14);

    auto *box = new SymbolBox(this);
    m_symbolBox = box;
    // Page order matters: index 0 is the spinner holder and index 1 the icon holder, and render()
    // selects between them by that index.
    m_symbols = new QStackedLayout(box);
    m_spinner = new toolkit::Spinner(box);
    m_spinner->setDiameter(20);
    m_spinner->setStrokeWidth(2.5);
    // The holders centre the spinner and the icon inside the 40×40 box, because the stacked layout
    // stretches its current page to the whole box.
    auto *spinnerHolder = new QWidget(box);
    auto *spinnerLayout = new QVBoxLayout(spinnerHolder);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_symbols->addWidget(spinnerHolder);
    m_icon = new toolkit::IconLabel(glyphs::cloudUpload, 22, {}, box);
    auto *iconHolder = new QWidget(box);
    auto *iconLayout = new QVBoxLayout(iconHolder);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(m_icon, 0, Qt::AlignCenter);
    m_symbols->addWidget(iconHolder);
    row->addWidget(box, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("syncBannerTitle"));
    m_title->setFont(dashboardFont(15, QFont::Black));
    texts->addWidget(m_title);
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("syncBannerLine"));
    m_line->setFont(dashboardFont(12, QFont::Medium));
    m_line->setWordWrap(true);
    texts->addWidget(m_line);
    row->addLayout(texts, 1);

    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("syncBannerButton"));
    m_button->setFont(dashboardFont(12, QFont::Bold));
    m_button->setCursor(Qt::PointingHandCursor);
    // The callback is moved into the lambda, so each click of the button calls the one passed to
    // the constructor.
    connect(m_button, &QPushButton::clicked, this, [onSend = std::move(onSend)]() { onSend(); });
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    outer->addLayout(row);

    m_progress = new SyncProgressBar(this);
    outer->addWidget(m_progress);

    m_morph.setDuration(kMorphMs);
    // Every interpolated colour of the morph is applied to all parts, so the card, symbol, title,
    // button and bar change together.
    connect(&m_morph, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyColor(value.value<QColor>()); });
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) {
        // Before the first render m_form is only its default, so nothing is coloured yet. During a
        // morph, the animation's own steps set the colour, so the theme change does not reapply
        // it.
        if (m_rendered && m_morph.state() != QAbstractAnimation::Running)
            applyColor(colorOf(m_form));
        m_line->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(toolkit::currentTheme().colors.onSurfaceVariant.name(QColor::HexArgb)));
    });
}

// Only the sending form follows the theme's primary colour; waiting and interrupted use fixed
// dashboard colours. The return after the switch gives orange to a value outside the three cases.
QColor SyncQueueBanner::colorOf(SyncBannerForm form) {
    switch (form) {
    case SyncBannerForm::Sending:
        return toolkit::currentTheme().colors.primary;
    case SyncBannerForm::Waiting:
        return dashboard_colors::kOrange;
    case SyncBannerForm::Interrupted:
        return dashboard_colors::kRed;
    }
    return dashboard_colors::kOrange;
}

void SyncQueueBanner::render(const SyncBannerContent &content) {
    const QColor target = colorOf(content.form);
    // The first render sets the colour at once, without animation, and so does not start from an
    // unset m_color.
    if (!m_rendered) {
        applyColor(target);
    } else if (content.form != m_form) {
        // Stopping first and starting from m_color lets an interrupted morph continue from the
        // colour reached so far, for example from halfway between orange and red, instead of
        // jumping.
        m_morph.stop();
        m_morph.setStartValue(m_color);
        m_morph.setEndValue(target);
        m_morph.start();
    }
    m_form = content.form;
    m_rendered = true;

    // The spinner shows only while sending; the other two forms show the icon, with the problem
    // glyph only when interrupted.
    m_symbols->setCurrentIndex(content.form == SyncBannerForm::Sending ? 0 : 1);
    m_icon->setGlyph(content.form == SyncBannerForm::Interrupted ? glyphs::syncProblem : glyphs::cloudUpload);
    m_title->setText(content.title);
    m_line->setText(content.line);
    // The button and the bar appear only when the content carries them; their text and value are
    // set only then, and the last ones stay in hidden widgets.
    m_button->setVisible(content.button.has_value());
    if (content.button)
        m_button->setText(*content.button);
    m_progress->setVisible(content.progress.has_value());
    if (content.progress)
        m_progress->setValue(*content.progress);
    setAccessibleName(content.title);
    setAccessibleDescription(content.line);
}

void SyncQueueBanner::finishAnimation() {
    // Jumping to the last frame makes the animation emit its end value, so the target colour is
    // applied at once.
    if (m_morph.state() == QAbstractAnimation::Running)
        m_morph.setCurrentTime(m_morph.duration());
}

void SyncQueueBanner::applyColor(const QColor &color) {
    m_color = color;
    // The cast holds because m_symbolBox is always the SymbolBox built in the constructor.
    static_cast<SymbolBox *>(m_symbolBox)->color = color;
    m_symbolBox->update();
    m_spinner->setColor(toolkit::colors::fixed(color));
    m_icon->setColor(toolkit::colors::fixed(color));
    // HexArgb keeps the colour's alpha in the style sheets, so a translucent in-between colour of
    // the morph reaches the title and the button unchanged.
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                           "border-radius: 14px; padding: 6px 14px; min-height: 16px; }")
                                .arg(color.name(QColor::HexArgb)));
    m_progress->setColor(color);
    update();
}

void SyncQueueBanner::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half the 1.5 px pen width, so the stroke stays inside the widget instead of
    // being clipped at its edges.
    const QRectF area = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    path.addRoundedRect(area, kRadius, kRadius);
    // The fill is at 8 % and the border at 20 % of the state colour, both drawn along the same
    // rounded path.
    p.fillPath(path, toolkit::withOpacity(m_color, 0.08));
    p.setPen(QPen(toolkit::withOpacity(m_color, 0.20), 1.5));
    p.drawPath(path);
}

} // namespace quorvel::app
