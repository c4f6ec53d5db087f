/*
 * Builds the shared parts of the sign-in pages: themed text, feature chips in a wrapping row, a
 * tinted round badge, the header with badge, title and subtitle, the filled action button with a
 * busy indicator, and the floating back button. Each part either re-applies its font and colours
 * in a toolkit::onThemeChanged callback or reads toolkit::currentTheme() when it paints, so a
 * theme switch needs only that callback or a repaint. Text colours go through applySignInText,
 * which puts the font from the role and the colour into the palette. The action button keeps its
 * idle text and icon, so setBusy can swap them out and restore them.
 */
#include "app/signin/sign_in_parts.h"

#include "app/ui/server_url_tap_title.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/flow_layout.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/text_label.h"
#include "toolkit/widgets/underlay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorvel::app {

using toolkit::ThemeData;

// Registers a callback that recomputes font and colour from the theme data on every theme change.
// A weight of 0 keeps the role's own weight; any positive value replaces it.
void applySignInText(QWidget *widget, toolkit::TextRole role, toolkit::ThemeColor color, int weight) {
    toolkit::onThemeChanged(widget, [widget, role, color = std::move(color), weight](const ThemeData &t) {
        toolkit::TextStyle style = t.textTheme.style(role);
        if (weight > 0)
            style.weight = weight;
        widget->setFont(style.font(t.fontFamily));
        // The colour goes through the palette: a style sheet of the text's
        // own would make it a style object of its own, polished anew
        // whenever the text moves to another parent.
        const QColor c = color ? color(t) : style.color;
        if (c.isValid()) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::WindowText, c);
            widget->setPalette(palette);
        } else {
            // With no valid colour, a default palette replaces any colour that an earlier theme
            // put on the widget.
            widget->setPalette(QPalette());
        }
    });
}

// --- LoginFeatureChip ------------------------------------------------------

LoginFeatureChip::LoginFeatureChip(const QString &text, QWidget *parent)
    : QLabel(text, parent) {
    setObjectName(QStringLiteral("loginFeatureChip"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(12, 6, 12, 6);
    // Weight 600 in the primary colour; paintEvent draws the pill from the same primary colour.
    applySignInText(this, toolkit::TextRole::BodySmall, toolkit::colors::primary(), QFont::DemiBold);
}

// The text size is cached in the mutable members and remeasured only when the text or font differs
// from the cached pair. Example: text 80 x 14 with margins 12, 6, 12, 6 gives 80 + 24 + 2 = 106 by
// 14 + 12 + 2 = 28.
QSize LoginFeatureChip::sizeHint() const {
    // Measured once per text and font: the chips' wrapping row asks for it
    // at every pass.
    if (m_hintText != QLabel::text() || m_hintFont != font()) {
        m_hintText = QLabel::text();
        m_hintFont = font();
        m_textSize = fontMetrics().size(Qt::TextSingleLine, m_hintText);
    }
    const QMargins m = contentsMargins();
    return QSize(m_textSize.width() + m.left() + m.right() + 2,
                 m_textSize.height() + m.top() + m.bottom() + 2);
}

// Draws the pill first and lets QLabel draw the text over it. The inner block ends this painter
// before QLabel opens its own painter on the same widget.
void LoginFeatureChip::paintEvent(QPaintEvent *event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = toolkit::currentTheme().colors.primary;
        // The half-pixel inset puts the 1-wide border on whole pixels inside the widget. A radius
        // of half the height makes round ends: a height of 28 becomes 27, so the radius is 13.5.
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = pill.height() / 2;
        painter.setPen(QPen(toolkit::withOpacity(primary, 0.20), 1));
        painter.setBrush(toolkit::withOpacity(primary, 0.08));
        painter.drawRoundedRect(pill, radius, radius);
    }
    QLabel::paintEvent(event);
}

// The chips become children of the row inside the FlowLayout. An empty list gives an empty row
// with no margins.
QWidget *makeFeatureChipRow(const QStringList &texts, QWidget *parent) {
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("loginFeatureChips"));
    auto *layout = new toolkit::FlowLayout(row, 12, 12);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : texts)
        layout->addWidget(new LoginFeatureChip(text, row));
    return row;
}

// --- SignInHeader ----------------------------------------------------------

SignInBadge::SignInBadge(char32_t glyph, int diameter, int iconSize, qreal tint, QWidget *parent)
    : QWidget(parent)
    , m_tint(tint) {
    // A fixed size keeps the circle round whatever the layout offers; the icon is centred by the
    // inner layout.
    setFixedSize(diameter, diameter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new toolkit::IconLabel(glyph, iconSize, toolkit::colors::primary(), this), 0,
                      Qt::AlignCenter);
    // paintEvent reads the current theme, so a theme switch only needs a repaint.
    toolkit::onThemeChanged(this, [this](const ThemeData &) { update(); });
}

void SignInBadge::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // m_tint is the opacity of the primary colour; the header passes 0.12.
    painter.setBrush(toolkit::withOpacity(toolkit::currentTheme().colors.primary, m_tint));
    painter.drawEllipse(QRectF(rect()));
}

SignInHeader::SignInHeader(char32_t glyph, const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("signInHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    // A badge 52 across with a 28 icon at 12 % primary, centred vertically beside the text column.
    row->addWidget(new SignInBadge(glyph, 52, 28, 0.12, this), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new ServerUrlTapTitle(title, toolkit::TextRole::HeadlineSmall, this);
    m_title->setObjectName(QStringLiteral("signInTitle"));
    m_title->setAccessibleName(title);
    m_subtitle = new toolkit::WrappedLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("signInSubtitle"));
    applySignInText(m_subtitle, toolkit::TextRole::BodyMedium, onSurfaceAt(0.60));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // Stretch 1 gives the text column all the width that is left after the badge and the spacing
    // of 14.
    row->addLayout(texts, 1);
}

// --- SignInActionButton ----------------------------------------------------

namespace {
// Both the icon size and the spinner's diameter, so the spinner covers exactly the place of the
// icon.
constexpr int kSpinnerSize = 20;
constexpr int kIconTextSpacing = 4; // as the style lays out icon and text
// Shared by the style sheet's corner radius and the shadow, so the two outlines match.
constexpr int kBackButtonRadius = 14;
} // namespace

SignInActionButton::SignInActionButton(const QString &text, char32_t glyph, QWidget *parent)
    : QPushButton(text, parent)
    , m_text(text) {
    toolkit::setButtonVariant(this, toolkit::ButtonVariant::Filled);
    setCursor(Qt::PointingHandCursor);
    // Expanding horizontally and fixed vertically: the button takes the full width of its row.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // m_icon is kept so that setBusy(false) can restore it after the blank busy icon.
    m_icon = toolkit::glyphIcon(glyph, [](const ThemeData &t) { return t.filledButton.foreground; });
    setIcon(m_icon);
    setIconSize(QSize(kSpinnerSize, kSpinnerSize));
    m_spinner = new toolkit::Spinner(this);
    m_spinner->setObjectName(QStringLiteral("busySpinner"));
    m_spinner->setDiameter(kSpinnerSize);
    m_spinner->setStrokeWidth(2);
    // The button is disabled while it turns: the indicator takes the disabled text colour.
    m_spinner->setColor([](const ThemeData &t) { return t.filledButton.disabledForeground; });
    // Clicks pass through the spinner to the button beneath it.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
}

// m_text holds the idle text, so setBusy(false) undoes any busyText.
void SignInActionButton::setBusy(bool busy, const QString &busyText) {
    m_busy = busy;
    setText(busy ? busyText : m_text);
    if (busy) {
        // An empty icon keeps the icon's place, where the indicator turns.
        QPixmap blank(kSpinnerSize, kSpinnerSize);
        blank.fill(Qt::transparent);
        setIcon(QIcon(blank));
    } else {
        setIcon(m_icon);
    }
    m_spinner->setVisible(busy);
    // Called after setText, because the spinner's x depends on the width of the new text.
    placeSpinner();
}

void SignInActionButton::resizeEvent(QResizeEvent *event) {
    QPushButton::resizeEvent(event);
    // Re-centres the spinner for the new size, even while it is hidden.
    placeSpinner();
}

// Centres the icon-and-text block the way the style does and puts the spinner at its start.
// Example: width 300 and text 100 wide give a block of 20 + 4 + 100 = 124 and x = 88. Height 48
// gives y = 14.
void SignInActionButton::placeSpinner() {
    const int label = kSpinnerSize + kIconTextSpacing + fontMetrics().horizontalAdvance(text());
    const int x = (width() - label) / 2;
    m_spinner->setGeometry(x, (height() - kSpinnerSize) / 2, kSpinnerSize, kSpinnerSize);
}

// --- SignInBackButton ------------------------------------------------------

SignInBackButton::SignInBackButton(QWidget *parent)
    : QPushButton(QStringLiteral("Zurück"), parent) {
    setObjectName(QStringLiteral("signInBackButton"));
    setAccessibleName(QStringLiteral("Zurück"));
    setCursor(Qt::PointingHandCursor);
    // A soft shadow, about 4 down and 10 of blur at 12 % black.
    toolkit::addShadow(this, kBackButtonRadius, 7, toolkit::colors::fixed(QColor(0, 0, 0, 87)));
    // Each theme change rebuilds icon, font and style sheet through applyTheme.
    toolkit::onThemeChanged(this, [this](const ThemeData &) { applyTheme(); });
    // Looks up the nearest Navigator at click time and closes with this button as context. Without
    // a navigator the click does nothing.
    connect(this, &QPushButton::clicked, this, [this]() {
        if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
            navigator->close(this);
    });
}

// Rebuilds everything from the current theme. adjustSize lets the button's size follow the new
// font and padding.
void SignInBackButton::applyTheme() {
    const ThemeData &t = toolkit::currentTheme();
    // The arrow points back in the reading direction.
    const char32_t glyph =
        layoutDirection() == Qt::RightToLeft ? toolkit::glyphs::arrowForward : toolkit::glyphs::arrowBack;
    setIcon(toolkit::glyphIcon(glyph, toolkit::colors::primary()));
    setIconSize(QSize(20, 20));
    toolkit::TextStyle label = t.textTheme.labelLarge;
    label.weight = QFont::DemiBold;
    setFont(label.font(t.fontFamily));
    // The resting background is the surface colour at 90 % opacity.
    const QColor surface = toolkit::withOpacity(t.colors.surface, 0.90);
    const QColor primary = t.colors.primary;
    setStyleSheet(QString(
        u"QPushButton#signInBackButton { background-color: " % toolkit::cssColor(surface) % u"; color: " %
        toolkit::cssColor(primary) % u"; border: none; border-radius: " % QString::number(kBackButtonRadius) %
        u"px; padding: 8px 14px 8px 10px; " % toolkit::cssFont(label) %
        u" min-height: 20px; }"
        u"QPushButton#signInBackButton:hover { background-color: " %
        toolkit::cssColor(toolkit::blend(t.colors.surface, toolkit::withOpacity(primary, 0.08))) %
        u"; }"
        u"QPushButton#signInBackButton:pressed { background-color: " %
        toolkit::cssColor(toolkit::blend(t.colors.surface, toolkit::withOpacity(primary, 0.12))) % u"; }"));
    adjustSize();
}

// A change of layout direction does not fire the theme callback, so it rebuilds here to flip the
// arrow.
bool SignInBackButton::event(QEvent *event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        applyTheme();
    return QPushButton::event(event);
}

} // namespace quorvel::app
