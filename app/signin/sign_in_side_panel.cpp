/*
 * Draws the shared gradient background of the sign-in side panels and places their content column,
 * moving it into and out of a scroll view of its own by the panel's height. Subclasses fill the
 * column through addText, addInfoRow and column(). The content widget m_inner sits in no layout of
 * the panel; placeContent sizes it by hand and is called from showEvent, and from resizeEvent
 * while the panel is visible. paintEvent reads the current theme, so the theme callback only asks
 * for a repaint.
 */
#include "app/signin/sign_in_side_panel.h"

#include "app/signin/sign_in_parts.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app {

using toolkit::ThemeData;
using toolkit::withOpacity;

namespace {

// The single source of the panel's text colour. Info rows receive it as a function, so they follow
// theme switches.
QColor panelTextColor(const ThemeData &t) {
    return t.isDark() ? QColor(Qt::white) : t.colors.onPrimaryContainer;
}

} // namespace

SignInSidePanel::SignInSidePanel(QWidget *parent)
    : QWidget(parent) {
    m_inner = new QWidget(this);
    m_inner->setObjectName(QStringLiteral("signInSidePanelContent"));
    auto *outer = new QVBoxLayout(m_inner);
    // The stretches above and below the column centre it vertically inside the 40 by 32 insets.
    outer->setContentsMargins(40, 32, 40, 32);
    outer->setSpacing(0);
    outer->addStretch(1);
    m_column = new QVBoxLayout;
    m_column->setSpacing(12);
    outer->addLayout(m_column);
    outer->addStretch(1);
    toolkit::onThemeChanged(this, [this](const ThemeData &) { update(); });
}

void SignInSidePanel::setLeftCornerRadius(qreal radius) {
    m_leftRadius = radius;
    update();
}

QColor SignInSidePanel::textColor() {
    return panelTextColor(toolkit::currentTheme());
}

// The opacity is applied to the panel colour again on each theme change; for example 0.7 gives
// that colour at 70 %.
QLabel *SignInSidePanel::addText(const QString &text, toolkit::TextRole role, qreal opacity, int weight) {
    auto *label = new toolkit::WrappedLabel(text, m_inner);
    applySignInText(
        label, role, [opacity](const ThemeData &t) { return withOpacity(panelTextColor(t), opacity); },
        weight);
    m_column->addWidget(label);
    return label;
}

void SignInSidePanel::addInfoRow(char32_t glyph, const QString &text) {
    m_column->addWidget(new SignInInfoRow(glyph, text, &panelTextColor, m_inner));
}

void SignInSidePanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Sizes that a hidden panel passes through while its card is laid out
    // are not the height it is shown with: deciding on them would build the
    // scroll view only to take it down again.
    if (isVisible())
        placeContent();
}

void SignInSidePanel::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    placeContent();
}

void SignInSidePanel::placeContent() {
    // The content has no layout of the panel around it, so that its height
    // never forces the window: laid out directly from 520, scrolled below.
    const bool scroll = height() < kScrollBelowHeight;
    // The scroll view is built on the first height below 520 and takes m_inner. At exactly 520 the
    // content is laid out directly.
    if (scroll && !m_scroll) {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("signInSidePanelScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(m_inner);
        m_scroll->show();
    } else if (!scroll && m_scroll) {
        // takeWidget removes m_inner from the scroll area first, so deleting the scroll area does
        // not delete the content.
        m_scroll->takeWidget();
        m_inner->setParent(this);
        m_inner->setAutoFillBackground(false); // set by the scroll view; the gradient must show

        delete m_scroll;
        m_scroll = nullptr;
        // Reparenting hides a widget, so the content must be shown again.
        m_inner->show();
    }
    // Whichever of the two holds the content fills the whole panel.
    if (m_scroll)
        m_scroll->setGeometry(rect());
    else
        m_inner->setGeometry(rect());
}

void SignInSidePanel::paintEvent(QPaintEvent *) {
    const ThemeData &t = toolkit::currentTheme();
    const toolkit::ColorScheme &c = t.colors;
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    if (t.isDark()) {
        gradient.setColorAt(0, withOpacity(c.primary, 0.16));
        gradient.setColorAt(1, withOpacity(c.secondary, 0.14));
    } else {
        gradient.setColorAt(0, c.primaryContainer);
        gradient.setColorAt(1, c.secondaryContainer);
    }
    QPainter painter(this);
    // Without a radius the panel is a plain rectangle.
    if (m_leftRadius <= 0) {
        painter.fillRect(rect(), gradient);
        return;
    }
    // Antialiased, so the card's rounded edge stays smooth where the panel meets it.
    const QRectF area(rect());
    // The radius is clamped so the two arcs never overlap: radius 24 on a panel 40 high becomes
    // 20.
    const qreal r = std::min({m_leftRadius, area.width(), area.height() / 2});
    QPainterPath shape;
    // The right edge stays square where the panel meets the card's other half; only the left
    // corners are arcs.
    shape.moveTo(area.topRight());
    shape.lineTo(area.left() + r, area.top());
    shape.arcTo(QRectF(area.left(), area.top(), 2 * r, 2 * r), 90, 90);
    shape.lineTo(area.left(), area.bottom() - r);
    shape.arcTo(QRectF(area.left(), area.bottom() - 2 * r, 2 * r, 2 * r), 180, 90);
    shape.lineTo(area.bottomRight());
    shape.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, gradient);
}

SignInInfoRow::SignInInfoRow(char32_t glyph, const QString &text, toolkit::ThemeColor color, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("signInInfoRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Aligned to the top, so wrapped text starts level with the icon.
    row->addWidget(new toolkit::IconLabel(glyph, 22, color, this), 0, Qt::AlignTop);
    m_label = new toolkit::WrappedLabel(text, this);
    applySignInText(m_label, toolkit::TextRole::BodyMedium, color);
    row->addWidget(m_label, 1);
}

} // namespace quorvel::app
