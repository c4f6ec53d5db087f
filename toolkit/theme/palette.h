#pragma once

#include <QPalette>

namespace quorvel::toolkit {

struct ThemeData;

// The widget palette of a theme: windows on the page background, text in
// the on-surface colour, selection and links in the primary colour.
QPalette buildPalette(const ThemeData &theme);

} // namespace quorvel::toolkit
