#pragma once

#include "toolkit/theme/text_style.h"

#include <QLabel>

namespace quorvel::toolkit {

// A label in one of the theme's text roles (font and colour follow the theme).
QLabel *makeLabel(const QString &text, TextRole role, QWidget *parent = nullptr);

} // namespace quorvel::toolkit
