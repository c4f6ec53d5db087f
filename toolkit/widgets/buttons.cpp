/*
 * Gives push buttons the theme's looks through style sheet properties. setButtonVariant stores the
 * variant's name and the matching ButtonStyle radius. makeButton adds a pointing cursor and an
 * optional glyph icon, coloured and sized from the same style. IconButton recomputes its icon,
 * icon size, fixed box and radius property in refresh, which runs after each setter and on each
 * theme change.
 */
#include "toolkit/widgets/buttons.h"

#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"

#include <QStyle>

namespace quorvel::toolkit {

namespace {

QString variantName(ButtonVariant variant) {
    switch (variant) {
    case ButtonVariant::Filled:
        return QStringLiteral("filled");
    case ButtonVariant::Tonal:
        return QStringLiteral("tonal");
    case ButtonVariant::Elevated:
        return QStringLiteral("elevated");
    case ButtonVariant::Outlined:
        return QStringLiteral("outlined");
    case ButtonVariant::Text:
        return QStringLiteral("text");
    }
    // Reached only for values outside the enum, as is the elevatedButton fallback in styleOf.
    return {};
}

const ButtonStyle &styleOf(const ThemeData &t, ButtonVariant variant) {
    switch (variant) {
    case ButtonVariant::Filled:
        return t.filledButton;
    case ButtonVariant::Tonal:
        return t.tonalButton;
    case ButtonVariant::Elevated:
        return t.elevatedButton;
    case ButtonVariant::Outlined:
        return t.outlinedButton;
    case ButtonVariant::Text:
        return t.textButton;
    }
    return t.elevatedButton;
}

} // namespace

void setButtonVariant(QPushButton *button, ButtonVariant variant) {
    button->setProperty("qvButton", variantName(variant));
    // The radius is read from the theme that is current at this call.
    button->setProperty("qvRadius", styleOf(currentTheme(), variant).radius);
    // Style sheet selectors on properties are matched when a widget is polished, so the button is
    // repolished after both properties change.
    repolish(button);
}

QPushButton *makeButton(ButtonVariant variant, const QString &text, QWidget *parent, char32_t glyph) {
    auto *button = new QPushButton(text, parent);
    setButtonVariant(button, variant);
    button->setCursor(Qt::PointingHandCursor);
    // A glyph of 0 means no icon.
    if (glyph) {
        button->setIcon(
            glyphIcon(glyph, [variant](const ThemeData &t) { return styleOf(t, variant).foreground; }));
        onThemeChanged(button, [button, variant](const ThemeData &t) {
            const int size = styleOf(t, variant).iconSize;
            button->setIconSize(QSize(size, size));
        });
    }
    return button;
}

IconButton::IconButton(char32_t glyph, const QString &accessibleName, QWidget *parent)
    : QToolButton(parent)
    , m_glyph(glyph) {
    setProperty("qvIconButton", true);
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    onThemeChanged(this, [this](const ThemeData &) { refresh(); });
}

void IconButton::setGlyph(char32_t glyph) {
    m_glyph = glyph;
    refresh();
}

void IconButton::setGlyphColor(ThemeColor color) {
    m_color = std::move(color);
    refresh();
}

void IconButton::setGlyphSize(int size) {
    m_glyphSize = size;
    refresh();
}

void IconButton::refresh() {
    const IconButtonStyle &s = currentTheme().iconButton;
    // Without a colour set, the theme's icon button colour is used.
    ThemeColor color = m_color ? m_color : ThemeColor([](const ThemeData &t) { return t.iconButton.color; });
    setIcon(glyphIcon(m_glyph, color));
    const int size = m_glyphSize > 0 ? m_glyphSize : s.iconSize;
    setIconSize(QSize(size, size));
    // The box is at least the theme's size and leaves 8 px around the glyph on each side. A size
    // of 40 with a 24 px glyph stays 40, while a 32 px glyph makes 48.
    const int box = std::max(s.size, size + 16);
    setFixedSize(box, box);
    // Half the box, for example 24 for a 48 px box.
    setProperty("qvRadius", box / 2);
}

} // namespace quorvel::toolkit
