#pragma once

#include "toolkit/theme/theme_data.h"

namespace quorvel::app {

// The application's two themes. Both carry the brand colour as primary and
// secondary colour, with white text on it.
class AppTheme {
public:
    static constexpr QRgb brand = 0xFFE20074;

    // Built once on first use.
    static const toolkit::ThemeData &light();
    static const toolkit::ThemeData &dark();

    static toolkit::ColorScheme buildLightColorScheme();
    static toolkit::ColorScheme buildDarkColorScheme();
    static toolkit::ThemeData buildLightTheme();
    static toolkit::ThemeData buildDarkTheme();
};

} // namespace quorvel::app
