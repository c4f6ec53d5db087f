#pragma once

#include <QString>

namespace quorvel::toolkit {
class AppBar;
}

namespace quorvel::app {

// Gives an app bar of the shells its title.
void setAppBarTitle(toolkit::AppBar *bar, const QString &title);

} // namespace quorvel::app
