/*
 * Turns a theme into the widget palette that ThemeController installs for each widget class. Text,
 * buttons, selection, links, tooltips and placeholders take the theme's colours. The bevel roles
 * are shades worked out from the surface. Active and Inactive get identical colours, so a window
 * that loses focus keeps its look; only the Disabled group fades text, button and highlight.
 */
#include "toolkit/theme/palette.h"

#include "toolkit/theme/theme_data.h"

namespace quorvel::toolkit {

QPalette buildPalette(const ThemeData &theme) {
    const ColorScheme &c = theme.colors;
    const QColor onSurface = c.onSurface;
    const QColor surface = c.surface;
    // Bevel shades for the few frames that Fusion still draws itself.
    const QColor light = theme.isDark() ? surface.lighter(160) : QColor(Qt::white);
    // Mid and Dark lay the on-surface colour over the surface at 25% and 45%, so the bevel shades
    // follow the theme in both light and dark schemes.
    const QColor mid = blend(surface, withOpacity(onSurface, 0.25));
    const QColor dark = blend(surface, withOpacity(onSurface, 0.45));

    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        // Disabled text is on-surface at 38%; the Disabled group reuses the same fade for
        // HighlightedText.
        const QColor text = disabled ? withOpacity(onSurface, 0.38) : onSurface;
        p.setColor(group, QPalette::Window, theme.scaffoldBackground);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, surface);
        p.setColor(group, QPalette::AlternateBase, c.surfaceContainerHighest);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button,
                   disabled ? blend(surface, withOpacity(onSurface, 0.12)) : surface);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, c.error);
        p.setColor(group, QPalette::Highlight, disabled ? withOpacity(onSurface, 0.12) : c.primary);
        p.setColor(group, QPalette::HighlightedText, disabled ? withOpacity(onSurface, 0.38) : c.onPrimary);
        p.setColor(group, QPalette::Link, c.primary);
        p.setColor(group, QPalette::LinkVisited, c.primary);
        p.setColor(group, QPalette::PlaceholderText, theme.hint);
        p.setColor(group, QPalette::ToolTipBase, theme.tooltip.background);
        p.setColor(group, QPalette::ToolTipText, theme.tooltip.text);
        p.setColor(group, QPalette::Light, light);
        // Midlight sits between Light and Mid: Mid laid over Light at half opacity.
        p.setColor(group, QPalette::Midlight, blend(light, withOpacity(mid, 0.5)));
        p.setColor(group, QPalette::Mid, mid);
        p.setColor(group, QPalette::Dark, dark);
        p.setColor(group, QPalette::Shadow, c.shadow);
    }
    return p;
}

} // namespace quorvel::toolkit
