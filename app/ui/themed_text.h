#pragma once

#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_data.h"

#include <QFont>

class QLabel;
class QWidget;

// Text colours and label looks that follow the theme, shared by the areas.
namespace quorvel::app {

// Keeps the text colour of `widget` (its palette's window text) at `color`
// of the current theme.
void setThemedTextColor(QWidget *widget, toolkit::ThemeColor color);

// The theme's family at a fixed pixel size and weight (no letter spacing):
// the font of makeStyledLabel, for texts that are painted.
QFont styledFont(const toolkit::ThemeData &theme, int pixelSize, QFont::Weight weight);

// A label at a fixed pixel size and weight in a colour that follows the theme.
QLabel *makeStyledLabel(const QString &text, int pixelSize, QFont::Weight weight, toolkit::ThemeColor color,
                        QWidget *parent = nullptr);

// The muted colour of hints and secondary lines.
toolkit::ThemeColor hintColor();

// The on-surface colour at `opacity`, for quieter texts.
toolkit::ThemeColor onSurfaceAt(qreal opacity);

} // namespace quorvel::app
