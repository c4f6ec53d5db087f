/*
 * Builds the application's light and dark themes from one brand colour. brandScheme sets the brand
 * colour and white on-colours. The two colour scheme builders add surfaces, errors and outlines
 * and then resolve the scheme. buildCommon turns a scheme into theme data with the shared text,
 * button, card, input, chip, app bar and data table settings, and each theme builder then
 * overrides what differs by brightness. light() and dark() each build their theme on the first
 * call and return that same instance afterwards.
 */
#include "app/ui/app_theme.h"

#include "toolkit/theme/fonts.h"

namespace quorvel::app {

using toolkit::Brightness;
using toolkit::ColorScheme;
using toolkit::ThemeData;
using toolkit::withOpacity;

namespace {

// The ARGB constant AppTheme::brand as a QColor, shared by both schemes and their tints.
const QColor brandColor{QColor::fromRgba(AppTheme::brand)};

// Primary and secondary are the same brand colour, so controls that use either role look alike;
// the callers add the remaining roles before resolving.
ColorScheme brandScheme(Brightness brightness) {
    ColorScheme s;
    s.brightness = brightness;
    s.primary = brandColor;
    s.secondary = brandColor;
    s.onPrimary = Qt::white;
    s.onSecondary = Qt::white;
    return s;
}

// What both themes share; the builders then set what differs.
ThemeData buildCommon(const ColorScheme &scheme, const QString &fontFamily) {
    // fromColorScheme derives the defaults from the scheme and font family, and everything below
    // overrides them. `c` refers into `t`, so it reads the scheme as the theme stored it.
    ThemeData t = ThemeData::fromColorScheme(scheme, fontFamily);
    const ColorScheme &c = t.colors;
    const QColor primary = c.primary;

    // Both headline styles take the primary colour. titleLarge and bodyLarge get only size and
    // weight here; the dark builder adds their colours.
    t.textTheme.headlineLarge.size = 32;
    t.textTheme.headlineLarge.weight = QFont::Bold;
    t.textTheme.headlineLarge.color = primary;
    t.textTheme.headlineSmall.size = 14;
    t.textTheme.headlineSmall.weight = QFont::Bold;
    t.textTheme.headlineSmall.color = primary;
    t.textTheme.titleLarge.size = 20;
    t.textTheme.titleLarge.weight = QFont::Bold;
    t.textTheme.bodyLarge.size = 18;

    // Filled and outlined buttons share the text style (18, normal), radius 8 and padding 24 by
    // 18, so both kinds come out the same size and differ only in fill, foreground and border.
    t.filledButton.background = primary;
    t.filledButton.foreground = Qt::white;
    t.filledButton.text = toolkit::TextStyle{18, QFont::Normal, 0, {}};
    t.filledButton.radius = 8;
    t.filledButton.padding = QMargins(24, 18, 24, 18);

    t.outlinedButton.background = Qt::transparent;
    t.outlinedButton.foreground = primary;
    t.outlinedButton.border = primary;
    t.outlinedButton.borderWidth = 2;
    t.outlinedButton.text = toolkit::TextStyle{18, QFont::Normal, 0, {}};
    t.outlinedButton.radius = 8;
    t.outlinedButton.padding = QMargins(24, 18, 24, 18);

    t.textButton.foreground = primary;
    t.textButton.radius = 8;
    t.textButton.padding = QMargins(20, 12, 20, 12);

    t.card.radius = 16;
    t.card.clip = true;

    t.input.radius = 4;
    t.input.focusedBorder = primary;
    t.input.focusedBorderWidth = 2;
    t.input.border = Qt::black;
    t.input.borderWidth = 1;

    t.chip.radius = 12;
    t.chip.padding = QMargins(10, 6, 10, 6);
    t.chip.label.weight = QFont::DemiBold;
    t.chip.secondaryLabel.weight = QFont::Bold;

    // A transparent app bar with no elevation and no tint, so the page background shows through
    // and scrolling under the bar changes nothing.
    t.appBar.background = Qt::transparent;
    t.appBar.elevation = 0;
    t.appBar.scrolledUnderElevation = 0;
    t.appBar.surfaceTint = QColor();
    t.appBar.iconColor = primary;
    t.appBar.actionsIconColor = primary;
    t.appBar.centerTitle = true;

    // Rows are 52 to 68 pixels tall. The heading takes the scheme's highest surface container
    // colour, which the light and dark schemes set differently.
    t.dataTable.rowMinHeight = 52;
    t.dataTable.rowMaxHeight = 68;
    t.dataTable.headingHeight = 38;
    t.dataTable.headingBackground = c.surfaceContainerHighest;
    t.dataTable.headingText = toolkit::TextStyle{13, QFont::Bold, 0.2, c.onSurface};
    t.dataTable.cellText = toolkit::TextStyle{13, QFont::Normal, 0, c.onSurface};
    t.dataTable.row = Qt::transparent;
    t.dataTable.horizontalMargin = 12;
    t.dataTable.columnSpacing = 20;
    t.dataTable.dividerThickness = 0.5;
    return t;
}

} // namespace

// The light roles: white surfaces and background, a 12 % brand tint for the secondary container,
// and near-opaque black as on-surface text.
ColorScheme AppTheme::buildLightColorScheme() {
    ColorScheme s = brandScheme(Brightness::Light);
    s.secondaryContainer = withOpacity(brandColor, 0.12);
    s.onSecondaryContainer = brandColor;
    s.error = QColor(0xB0, 0x00, 0x20);
    s.onError = Qt::white;
    s.surface = Qt::white;
    s.onSurface = QColor::fromRgba(0xDD000000);
    s.surfaceContainerHighest = QColor(0xEE, 0xEE, 0xEE);
    s.background = Qt::white;
    s.onBackground = Qt::black;
    // Faint borders (chips, cards); without it the scheme would take the text colour.
    s.outlineVariant = QColor(0xCA, 0xC4, 0xD0);
    // resolved() comes after every assignment above, so it works on the complete set of roles.
    return s.resolved();
}

// The dark counterpart: a 20 % brand tint instead of 12 %, white on-colours, and near-black
// surfaces. The highest container is white at 10 %, so it lightens whatever lies beneath it.
ColorScheme AppTheme::buildDarkColorScheme() {
    ColorScheme s = brandScheme(Brightness::Dark);
    s.secondaryContainer = withOpacity(brandColor, 0.20);
    s.onSecondaryContainer = Qt::white;
    s.error = QColor(0xCF, 0x66, 0x79);
    s.onError = Qt::black;
    s.surface = QColor(0x1E, 0x1E, 0x1E);
    s.onSurface = Qt::white;
    s.surfaceContainerHighest = withOpacity(Qt::white, 0.10);
    s.background = QColor(0x12, 0x12, 0x12);
    s.onBackground = Qt::white;
    s.outlineVariant = QColor(0x49, 0x45, 0x4F);
    return s.resolved();
}

// Starts from the common theme in Roboto and sets the light-only parts: a white scaffold, splash
// and highlight at 8 % and 12 % of the primary colour, chips on a pale grey with primary tints for
// selection, and black app bar text with dark status bar icons.
ThemeData AppTheme::buildLightTheme() {
    ThemeData t = buildCommon(buildLightColorScheme(), toolkit::fonts::roboto());
    const QColor primary = t.colors.primary;
    t.scaffoldBackground = Qt::white;
    t.splash = withOpacity(primary, 0.08);
    t.highlight = withOpacity(primary, 0.12);

    t.chip.background = QColor(0xEF, 0xF0, 0xF5);
    t.chip.selected = withOpacity(primary, 0.16);
    t.chip.secondarySelected = withOpacity(primary, 0.24);
    t.chip.label.color = QColor::fromRgba(0xDD000000);
    t.chip.secondaryLabel.color = primary;

    t.appBar.foreground = Qt::black;
    t.appBar.darkStatusBarIcons = true;

    // The hover tint is the scheme's highest container colour (0xEEEEEE in the light scheme) at 60
    // %.
    t.dataTable.selectedRow = withOpacity(primary, 0.08);
    t.dataTable.hoveredRow = withOpacity(t.colors.surfaceContainerHighest, 0.60);
    // Both builders make this call only after every override, so whatever it derives sees the
    // final values.
    t.refreshTextStyles();
    return t;
}

// Same shape as the light builder, with stronger tints (splash and highlight 14 % and 18 %, chip
// selections 24 % and 32 %, selected row 20 %), near-black backgrounds, elevated cards in the
// surface colour, and white at 70 % for body text and chip labels.
ThemeData AppTheme::buildDarkTheme() {
    // No font family: the platform's default font.
    ThemeData t = buildCommon(buildDarkColorScheme(), QString());
    const QColor primary = t.colors.primary;
    t.scaffoldBackground = QColor(0x12, 0x12, 0x12);
    t.splash = withOpacity(primary, 0.14);
    t.highlight = withOpacity(primary, 0.18);

    t.textTheme.titleLarge.color = Qt::white;
    t.textTheme.bodyLarge.color = withOpacity(Qt::white, 0.70);

    t.card.color = QColor(0x1E, 0x1E, 0x1E);
    t.card.elevation = 4;

    // The common input border is black, which would not show on the dark surface, so white at 12 %
    // replaces it.
    t.input.border = withOpacity(Qt::white, 0.12);

    t.chip.background = QColor(0x2A, 0x2A, 0x2A);
    t.chip.selected = withOpacity(primary, 0.24);
    t.chip.secondarySelected = withOpacity(primary, 0.32);
    t.chip.label.color = withOpacity(Qt::white, 0.70);
    t.chip.secondaryLabel.color = Qt::white;

    t.dataTable.selectedRow = withOpacity(primary, 0.20);
    t.dataTable.hoveredRow = withOpacity(t.colors.surfaceContainerHighest, 0.40);
    t.refreshTextStyles();
    return t;
}

const ThemeData &AppTheme::light() {
    // A function-local static, so it is initialised once on the first call (thread-safe since
    // C++11), and the returned reference stays valid for the rest of the program.
    static const ThemeData theme = buildLightTheme();
    return theme;
}

const ThemeData &AppTheme::dark() {
    static const ThemeData theme = buildDarkTheme();
    return theme;
}

} // namespace quorvel::app
