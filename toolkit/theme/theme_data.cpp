/*
 * Builds a complete ThemeData from one colour scheme. Each control style takes its colours from
 * roles of the resolved scheme and its text from copies of the theme's text styles, so one scheme
 * yields a matching light or dark theme. fromColorScheme fills everything in one pass.
 * refreshTextStyles later re-derives a few of those copies, because each control holds its own
 * TextStyle and would not follow a changed textTheme by itself. baselineLight builds the theme of
 * the baseline light scheme once and keeps it.
 */
#include "toolkit/theme/theme_data.h"

namespace quorvel::toolkit {

ThemeData ThemeData::fromColorScheme(const ColorScheme &scheme, const QString &fontFamily) {
    // Everything below reads this resolved copy, never `scheme` itself, including the brightness
    // and the dark test that picks the fixed colours.
    const ColorScheme c = scheme.resolved();
    const bool dark = c.isDark();
    ThemeData t;
    t.brightness = c.brightness;
    t.colors = c;
    t.fontFamily = fontFamily;

    t.scaffoldBackground = c.background;
    t.canvas = c.surface;
    t.divider = c.outlineVariant;
    // Hint and disabled colours are fixed white or black with alpha rather than scheme roles, so
    // they depend only on whether the scheme is dark.
    t.hint = dark ? QColor(0xFF, 0xFF, 0xFF, 0x99) : QColor(0, 0, 0, 0x99);
    t.disabled = dark ? QColor(0xFF, 0xFF, 0xFF, 0x62) : QColor(0, 0, 0, 0x61);
    // The four interaction overlays are all onSurface at low opacity: splash and focus at 0.12,
    // highlight at 0.10 and hover at 0.08.
    t.splash = withOpacity(c.onSurface, 0.12);
    t.highlight = withOpacity(c.onSurface, 0.10);
    t.hover = withOpacity(c.onSurface, 0.08);
    t.focus = withOpacity(c.onSurface, 0.12);
    t.iconColor = c.onSurface;
    // On every surface, the primary-coloured buttons included.
    t.focusRing = c.onSurface;

    // Every text style speaks in the on-surface colour unless it sets its own.
    for (int i = 0; i < textRoleCount; ++i)
        t.textTheme.style(TextRole(i)).color = c.onSurface;

    // These are the shared disabled colours: foreground is onSurface at 0.38 and background
    // onSurface at 0.12. Buttons reuse the background colour as their disabled border, inputs as
    // their disabled border, and chips as their disabled fill.
    const QColor disabledFg = withOpacity(c.onSurface, 0.38);
    const QColor disabledBg = withOpacity(c.onSurface, 0.12);

    // base holds what the five button variants share. Each variant copies it and then overrides
    // only its colours and, for text buttons, its padding, so a change here reaches all five.
    ButtonStyle base;
    base.radius = 20;
    base.padding = QMargins(24, 0, 24, 0);
    base.minHeight = 40;
    base.text = t.textTheme.labelLarge;
    // The label colour is cleared to an invalid QColor, which drops the onSurface colour the loop
    // above gave every text style; each variant's foreground field carries the colour instead.
    base.text.color = QColor();
    base.disabledBackground = disabledBg;
    base.disabledForeground = disabledFg;
    base.disabledBorder = disabledBg;

    t.filledButton = base;
    t.filledButton.background = c.primary;
    t.filledButton.foreground = c.onPrimary;

    t.tonalButton = base;
    t.tonalButton.background = c.secondaryContainer;
    t.tonalButton.foreground = c.onSecondaryContainer;

    t.elevatedButton = base;
    t.elevatedButton.background = c.surfaceContainerLow;
    t.elevatedButton.foreground = c.primary;

    t.outlinedButton = base;
    // The outlined button is the only variant given a border. Its disabled background is reset to
    // transparent, while it keeps base's disabledBorder.
    t.outlinedButton.background = Qt::transparent;
    t.outlinedButton.foreground = c.primary;
    t.outlinedButton.border = c.outline;
    t.outlinedButton.borderWidth = 1;
    t.outlinedButton.disabledBackground = Qt::transparent;

    t.textButton = base;
    t.textButton.background = Qt::transparent;
    t.textButton.foreground = c.primary;
    // Text buttons take half the horizontal padding of the others: 12 instead of 24 on each side.
    t.textButton.padding = QMargins(12, 0, 12, 0);
    t.textButton.disabledBackground = Qt::transparent;

    t.iconButton.color = c.onSurfaceVariant;
    t.iconButton.disabledColor = disabledFg;

    t.card.color = c.surfaceContainerLow;
    t.card.shadow = c.shadow;

    t.input.border = c.outline;
    t.input.hoverBorder = c.onSurface;
    t.input.focusedBorder = c.primary;
    t.input.errorBorder = c.error;
    t.input.disabledBorder = disabledBg;
    t.input.fill = Qt::transparent;
    t.input.text = c.onSurface;
    t.input.hint = c.onSurfaceVariant;
    t.input.label = c.onSurfaceVariant;
    t.input.focusedLabel = c.primary;
    t.input.textStyle = t.textTheme.bodyLarge;

    t.chip.background = Qt::transparent;
    t.chip.selected = c.secondaryContainer;
    t.chip.secondarySelected = c.secondaryContainer;
    t.chip.disabled = disabledBg;
    t.chip.border = c.outlineVariant;
    // withColor yields recoloured copies, so the chip labels no longer track textTheme.labelLarge;
    // refreshTextStyles does not update them.
    t.chip.label = t.textTheme.labelLarge.withColor(c.onSurfaceVariant);
    t.chip.secondaryLabel = t.textTheme.labelLarge.withColor(c.onSecondaryContainer);
    t.chip.checkmark = c.onSecondaryContainer;

    t.appBar.background = c.surface;
    t.appBar.foreground = c.onSurface;
    t.appBar.iconColor = c.onSurface;
    t.appBar.actionsIconColor = c.onSurfaceVariant;
    t.appBar.surfaceTint = c.primary;
    t.appBar.title = t.textTheme.titleLarge.withColor(c.onSurface);
    // Dark status-bar icons go with a light theme, and light icons with a dark one.
    t.appBar.darkStatusBarIcons = !dark;

    t.dataTable.headingBackground = Qt::transparent;
    t.dataTable.headingText = t.textTheme.titleSmall.withColor(c.onSurface);
    t.dataTable.cellText = t.textTheme.bodyMedium.withColor(c.onSurface);
    t.dataTable.selectedRow = withOpacity(c.primary, 0.08);
    t.dataTable.hoveredRow = withOpacity(c.onSurface, 0.08);
    t.dataTable.row = Qt::transparent;
    // The table divider follows the theme divider, which is outlineVariant.
    t.dataTable.divider = t.divider;

    t.snackBar.background = c.inverseSurface;
    t.snackBar.content = c.onInverseSurface;
    t.snackBar.action = c.inversePrimary;
    t.snackBar.closeIcon = c.onInverseSurface;
    t.snackBar.text = t.textTheme.bodyMedium.withColor(c.onInverseSurface);

    t.dialog.background = c.surfaceContainerHigh;
    t.dialog.shadow = c.shadow;
    t.dialog.barrier = QColor(0, 0, 0, 0x8A);
    // The title is copied without a new colour; only the content is recoloured, to
    // onSurfaceVariant.
    t.dialog.title = t.textTheme.headlineSmall;
    t.dialog.content = t.textTheme.bodyMedium.withColor(c.onSurfaceVariant);

    t.bottomSheet.background = c.surfaceContainerLow;
    t.bottomSheet.shadow = c.shadow;
    t.bottomSheet.barrier = QColor(0, 0, 0, 0x8A);
    t.bottomSheet.dragHandle = withOpacity(c.onSurfaceVariant, 0.4);

    t.navigationBar.background = c.surfaceContainer;
    t.navigationBar.indicator = c.secondaryContainer;
    t.navigationBar.selectedIcon = c.onSecondaryContainer;
    t.navigationBar.unselectedIcon = c.onSurfaceVariant;
    t.navigationBar.selectedLabel = c.onSurface;
    t.navigationBar.unselectedLabel = c.onSurfaceVariant;
    t.navigationBar.label = t.textTheme.labelMedium;

    t.navigationRail.background = c.surface;
    t.navigationRail.indicator = c.secondaryContainer;
    t.navigationRail.selectedIcon = c.onSecondaryContainer;
    t.navigationRail.unselectedIcon = c.onSurfaceVariant;
    t.navigationRail.selectedLabel = c.onSurface;
    t.navigationRail.unselectedLabel = c.onSurfaceVariant;
    t.navigationRail.selectedLabelStyle = t.textTheme.labelMedium.withColor(c.onSurface);
    t.navigationRail.unselectedLabelStyle = t.textTheme.labelMedium.withColor(c.onSurfaceVariant);

    t.progress.color = c.primary;
    t.progress.circularTrack = Qt::transparent;
    t.progress.linearTrack = c.surfaceContainerHighest;

    // Tooltip colours are fixed values chosen only by darkness, inverted against the theme: a
    // light tooltip in a dark theme and a dark grey one in a light theme.
    t.tooltip.background = dark ? QColor(0xFF, 0xFF, 0xFF, 0xE6) : QColor(0x61, 0x61, 0x61, 0xE6);
    t.tooltip.text = dark ? QColor(Qt::black) : QColor(Qt::white);
    return t;
}

// This rebuilds only five copies: the app bar title, the dialog title and content, the input text
// style and the snack bar text. Colours are read from each control's current fields
// (appBar.foreground, snackBar.content), so a foreground the application changed survives. Other
// copies made in fromColorScheme, such as button text, chip labels, data table text and navigation
// labels, keep their old style.
void ThemeData::refreshTextStyles() {
    appBar.title = textTheme.titleLarge.withColor(appBar.foreground);
    dialog.title = textTheme.headlineSmall;
    dialog.content = textTheme.bodyMedium.withColor(colors.onSurfaceVariant);
    input.textStyle = textTheme.bodyLarge;
    snackBar.text = textTheme.bodyMedium.withColor(snackBar.content);
}

// The theme is built on the first call and kept for the whole process. Function-local static
// initialisation runs once even under concurrent first calls, and the returned reference stays
// valid.
const ThemeData &ThemeData::baselineLight() {
    static const ThemeData theme = fromColorScheme(ColorScheme::baselineLight());
    return theme;
}

} // namespace quorvel::toolkit
