#pragma once

#include <QColor>
#include <QMargins>
#include <QString>

class QWidget;

namespace quorvel::toolkit {

struct ThemeData;
struct TextStyle;

// The application's style sheet for a theme. Controls opt into a look by
// dynamic properties: qvButton (filled, outlined, text, elevated, tonal),
// qvChip, qvIconButton, qvText (a text role), qvError (inputs), qvDataTable,
// qvLinear (progress bars), qvDivider; qvKeyboardFocus is set by the theme
// controller on buttons that the keyboard moved to.
QString buildStyleSheet(const ThemeData &theme);

// Makes the style sheet look at a widget's dynamic properties again. Only
// for a widget that is already polished: polishing one early makes it lose
// the font set on it later; an unpolished one reads them when first shown.
void repolish(QWidget *widget);

// Helpers for screens that write their own small sheets.
QString cssColor(const QColor &color);
QString cssPadding(const QMargins &m);
QString cssFont(const TextStyle &style, const QString &family = {}); // no family: inherited

} // namespace quorvel::toolkit
