#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quorvel::toolkit {
class AppBar;
class IconButton;
class Scaffold;
} // namespace quorvel::toolkit

namespace quorvel::app {

// Gives an app bar of the shells its title.
void setAppBarTitle(toolkit::AppBar *bar, const QString &title);

// The frame of a screen that reloads on demand: a scaffold filling `screen`,
// under an app bar with the title and the action "Aktualisieren", which calls
// `onRefresh`. The caller sets the scaffold's body.
struct RefreshableFrame {
    toolkit::Scaffold *scaffold = nullptr;
    toolkit::IconButton *refreshButton = nullptr;
};
RefreshableFrame buildRefreshableFrame(QWidget *screen, const QString &title,
                                       std::function<void()> onRefresh);

} // namespace quorvel::app
