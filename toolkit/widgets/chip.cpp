/*
 * A themed push button used as a chip: style properties choose its look, and its icon is rebuilt
 * from the checked state, the chosen glyph and the theme whenever any of them changes.
 */
#include "toolkit/widgets/chip.h"

#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"

#include <QStyle>

namespace quorvel::toolkit {

Chip::Chip(const QString &text, QWidget *parent)
    : QPushButton(text, parent) {
    setProperty("qvChip", true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The icon is refreshed before selectedChanged goes out, so the checkmark is already in place
    // for anyone reacting to the signal.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        refreshIcon();
        Q_EMIT selectedChanged(on);
    });
    // The radius, icon size and glyph colours come from the theme, so they are applied again on
    // each theme change.
    onThemeChanged(this, [this](const ThemeData &t) {
        setProperty("qvRadius", t.chip.radius);
        setIconSize(QSize(t.chip.iconSize, t.chip.iconSize));
        refreshIcon();
    });
}

void Chip::setSelectable(bool selectable) {
    setCheckable(selectable);
}

void Chip::setVariant(Variant variant) {
    // Primary clears the property to an empty string; repolish makes the style take the new value.
    setProperty("qvChipVariant", variant == Variant::Secondary ? QStringLiteral("secondary") : QString());
    repolish(this);
}

void Chip::setGlyph(char32_t glyph, ThemeColor color) {
    m_glyph = glyph;
    m_glyphColor = std::move(color);
    refreshIcon();
}

void Chip::setShowCheckmark(bool show) {
    m_showCheckmark = show;
    refreshIcon();
}

void Chip::refreshIcon() {
    // The checkmark takes precedence over the glyph while the chip is selected; with neither, the
    // icon is cleared, so a glyph of 0 removes it.
    if (m_showCheckmark && isChecked()) {
        setIcon(glyphIcon(glyphs::check, [](const ThemeData &t) { return t.chip.checkmark; }));
        return;
    }
    if (m_glyph) {
        ThemeColor color =
            m_glyphColor ? m_glyphColor : ThemeColor([](const ThemeData &t) { return t.chip.label.color; });
        setIcon(glyphIcon(m_glyph, color));
        return;
    }
    setIcon(QIcon());
}

} // namespace quorvel::toolkit
