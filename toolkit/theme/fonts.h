#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

namespace quorvel::toolkit::fonts {

// Makes the Material Icons font and Roboto available, from fontconfig or
// from the installed font files; once per process.
void ensureLoaded();

// "Material Icons" when the icon font is available, otherwise empty.
QString iconFamily();
bool iconFontAvailable();
QFont iconFont(int pixelSize);
// The icon font at `pixelSize`, straight from its file where it is installed
// (else through the font database); invalid without an icon font.
QRawFont iconFace(int pixelSize);

// "Roboto" when it is available, otherwise empty (the platform's default font).
QString roboto();

} // namespace quorvel::toolkit::fonts
