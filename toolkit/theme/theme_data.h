#pragma once

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/text_style.h"

#include <QMargins>
#include <QSize>
#include <QString>

namespace quorvel::toolkit {

// Overlay opacities of a control's interaction states, applied to its foreground.
struct StateOpacities {
    qreal hover = 0.08;
    qreal focus = 0.10;
    qreal pressed = 0.10;
};

struct ButtonStyle {
    QColor background; // transparent for outlined and text buttons
    QColor foreground; // text and icon
    QColor border;     // invalid: none
    int borderWidth = 0;
    int radius = 20;
    QMargins padding{24, 0, 24, 0};
    int minHeight = 40;
    TextStyle text;
    QColor disabledBackground;
    QColor disabledForeground;
    QColor disabledBorder;
    StateOpacities states;
    int iconSize = 18;
};

struct IconButtonStyle {
    int size = 40;
    int iconSize = 24;
    QColor color;
    QColor disabledColor;
    StateOpacities states;
};

struct CardStyle {
    QColor color;
    QColor shadow;
    int radius = 12;
    qreal elevation = 1;
    bool clip = false;
    QMargins margin{4, 4, 4, 4};
};

struct InputStyle {
    int radius = 4;
    QColor border; // enabled, not focused
    QColor hoverBorder;
    QColor focusedBorder;
    QColor errorBorder;
    QColor disabledBorder;
    int borderWidth = 1;
    int focusedBorderWidth = 2;
    QMargins contentPadding{12, 16, 12, 16};
    QColor fill; // transparent: not filled
    QColor text;
    QColor hint;
    QColor label;
    QColor focusedLabel;
    TextStyle textStyle;
};

struct ChipStyle {
    int radius = 8;
    QMargins padding{8, 4, 8, 4};
    int minHeight = 32;
    QColor background;
    QColor selected;
    QColor secondarySelected;
    QColor disabled;
    QColor border; // unselected outline
    int borderWidth = 1;
    TextStyle label;
    TextStyle secondaryLabel;
    QColor checkmark;
    int iconSize = 18;
};

struct AppBarStyle {
    QColor background; // transparent allowed
    QColor foreground;
    QColor iconColor;
    QColor actionsIconColor;
    qreal elevation = 0;
    qreal scrolledUnderElevation = 3;
    QColor surfaceTint; // invalid: none
    bool centerTitle = false;
    int height = 56;
    int leadingWidth = 56;
    int titleSpacing = 16;
    TextStyle title;
    // The system status bar's icons: dark (true) or light. Kept for platforms that have one.
    bool darkStatusBarIcons = false;
};

struct DataTableStyle {
    int rowMinHeight = 48;
    int rowMaxHeight = 48;
    int headingHeight = 56;
    QColor headingBackground; // transparent: none
    TextStyle headingText;
    TextStyle cellText;
    QColor selectedRow;
    QColor hoveredRow;
    QColor row; // other rows
    int horizontalMargin = 24;
    int columnSpacing = 56;
    qreal dividerThickness = 1.0;
    QColor divider;
};

struct SnackBarStyle {
    QColor background;
    QColor content;
    QColor action;
    QColor closeIcon;
    int radius = 4; // floating snack bars; fixed ones are square
    qreal elevation = 6;
    TextStyle text;
    int durationMs = 4000;
    QMargins padding{16, 14, 16, 14};
    QMargins floatingMargin{15, 5, 15, 10};
};

struct DialogStyle {
    QColor background;
    QColor shadow;
    QColor barrier;
    int radius = 28;
    qreal elevation = 6;
    QMargins insetPadding{40, 24, 40, 24};
    int minWidth = 280;
    int maxWidth = 560;
    QMargins titlePadding{24, 24, 24, 0};
    QMargins contentPadding{24, 16, 24, 24};
    QMargins actionsPadding{24, 0, 24, 24};
    int actionsSpacing = 8;
    TextStyle title;
    TextStyle content;
};

struct BottomSheetStyle {
    QColor background;
    QColor shadow;
    QColor barrier;
    int radius = 28; // top corners
    qreal elevation = 1;
    int maxWidth = 640;
    qreal maxHeightFactor = 9.0 / 16.0; // of the available height, when not scroll-controlled
    QColor dragHandle;
    QSize dragHandleSize{32, 4};
};

enum class LabelBehavior { AlwaysShow, OnlyShowSelected, AlwaysHide };

struct NavigationBarStyle {
    int height = 80;
    QColor background;
    QColor indicator;
    QSize indicatorSize{64, 32};
    int indicatorRadius = 16;
    QColor selectedIcon;
    QColor unselectedIcon;
    QColor selectedLabel;
    QColor unselectedLabel;
    int iconSize = 24;
    TextStyle label;
    LabelBehavior labelBehavior = LabelBehavior::AlwaysShow;
    qreal elevation = 3;
};

struct NavigationRailStyle {
    int minWidth = 80;
    int minExtendedWidth = 256;
    QColor background;
    QColor indicator;
    QSize indicatorSize{56, 32};
    int indicatorRadius = 16;
    QColor selectedIcon;
    QColor unselectedIcon;
    QColor selectedLabel;
    QColor unselectedLabel;
    int iconSize = 24;
    TextStyle selectedLabelStyle;
    TextStyle unselectedLabelStyle;
    qreal groupAlignment = -1.0; // -1 top, 0 centre, 1 bottom
    int destinationSpacing = 4;
};

struct ProgressStyle {
    QColor color;
    QColor circularTrack; // transparent: none
    QColor linearTrack;
    int circularSize = 36;
    qreal strokeWidth = 4;
    int linearHeight = 4;
};

struct TooltipStyle {
    QColor background;
    QColor text;
    int radius = 4;
};

// Everything a theme decides: colours, type, shapes and spacing of every control.
struct ThemeData {
    Brightness brightness = Brightness::Light;
    ColorScheme colors;
    QString fontFamily; // empty: the platform's default family

    QColor scaffoldBackground;
    QColor canvas;
    QColor divider;
    QColor hint;
    QColor disabled;
    QColor splash;
    QColor highlight;
    QColor hover;
    QColor focus;
    QColor iconColor;
    QColor focusRing;

    TextTheme textTheme;
    ButtonStyle filledButton;
    ButtonStyle outlinedButton;
    ButtonStyle textButton;
    ButtonStyle elevatedButton;
    ButtonStyle tonalButton;
    IconButtonStyle iconButton;
    CardStyle card;
    InputStyle input;
    ChipStyle chip;
    AppBarStyle appBar;
    DataTableStyle dataTable;
    SnackBarStyle snackBar;
    DialogStyle dialog;
    BottomSheetStyle bottomSheet;
    NavigationBarStyle navigationBar;
    NavigationRailStyle navigationRail;
    ProgressStyle progress;
    TooltipStyle tooltip;

    bool isDark() const { return brightness == Brightness::Dark; }

    // The toolkit's defaults for every control, derived from `scheme` (resolved
    // first), with text in `fontFamily`. Applications then change what their
    // design asks for.
    static ThemeData fromColorScheme(const ColorScheme &scheme, const QString &fontFamily = {});

    // After the text theme changed: re-derives the styles that follow it (app
    // bar title, dialog title and body, input text, snack bar text), each in
    // its control's colour.
    void refreshTextStyles();
    static const ThemeData &baselineLight();
};

} // namespace quorvel::toolkit
