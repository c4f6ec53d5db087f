#pragma once

#include <QColor>

namespace quorvel::toolkit {

enum class Brightness { Light, Dark };

// The colour roles of a theme. A role left invalid (QColor()) takes its
// fallback in resolved(), so a scheme only names what it changes.
struct ColorScheme {
    Brightness brightness = Brightness::Light;

    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;   // falls back to primary
    QColor onPrimaryContainer; // falls back to onPrimary
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;   // falls back to secondary
    QColor onSecondaryContainer; // falls back to onSecondary
    QColor tertiary;             // falls back to secondary
    QColor onTertiary;           // falls back to onSecondary
    QColor error;
    QColor onError;
    QColor errorContainer;   // falls back to error
    QColor onErrorContainer; // falls back to onError
    QColor surface;
    QColor onSurface;
    QColor onSurfaceVariant;        // falls back to onSurface
    QColor surfaceContainerLowest;  // falls back to surface
    QColor surfaceContainerLow;     // falls back to surface
    QColor surfaceContainer;        // falls back to surface
    QColor surfaceContainerHigh;    // falls back to surface
    QColor surfaceContainerHighest; // falls back to surface
    QColor background;              // falls back to surface
    QColor onBackground;            // falls back to onSurface
    QColor outline;                 // falls back to onBackground
    QColor outlineVariant;          // falls back to onBackground
    QColor shadow;                  // falls back to black
    QColor scrim;                   // falls back to black
    QColor inverseSurface;          // falls back to onSurface
    QColor onInverseSurface;        // falls back to surface
    QColor inversePrimary;          // falls back to onPrimary

    // The baseline schemes: every role set, for code that runs without an
    // application theme (tests of single controls, tools).
    static ColorScheme baselineLight();
    static ColorScheme baselineDark();

    // A copy with every invalid role replaced by its fallback.
    ColorScheme resolved() const;

    bool isDark() const { return brightness == Brightness::Dark; }
};

// `color` with its alpha multiplied by `opacity` (0..1).
QColor withOpacity(const QColor &color, qreal opacity);
// `top` painted at its own alpha over the opaque `bottom`.
QColor blend(const QColor &bottom, const QColor &top);
// `color` moved `amount` (0..1) of the way towards black.
QColor darken(const QColor &color, qreal amount);

} // namespace quorvel::toolkit
