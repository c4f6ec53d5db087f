/*
 * Builds app bar titles and the common refreshable screen frame. setAppBarTitle puts a
 * tap-counting title label into a bar. buildRefreshableFrame nests a scaffold inside the screen,
 * gives it such a bar with a refresh action, and returns both widgets so the caller can add the
 * body.
 */
#include "app/ui/app_bar_title.h"

#include "app/ui/server_url_tap_title.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/scaffold.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace quorvel::app {

void setAppBarTitle(toolkit::AppBar *bar, const QString &title) {
    // Every app bar's title also counts the taps of the hidden base-URL switch.
    auto *label = new ServerUrlTapTitle(title);
    label->setObjectName(QStringLiteral("appBarTitle"));
    bar->setTitleWidget(label);
}

RefreshableFrame buildRefreshableFrame(QWidget *screen, const QString &title,
                                       std::function<void()> onRefresh) {
    RefreshableFrame frame;
    frame.scaffold = new toolkit::Scaffold(screen);
    // The layout belongs to `screen` and has no margins, so the scaffold fills the whole screen.
    auto *outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame.scaffold);

    auto *bar = new toolkit::AppBar;
    setAppBarTitle(bar, title);
    frame.refreshButton = bar->addIconAction(toolkit::glyphs::refresh, QStringLiteral("Aktualisieren"));
    // The connection's context object is `screen`, so Qt drops it, and stops calling `onRefresh`,
    // once the screen is destroyed.
    QObject::connect(frame.refreshButton, &QAbstractButton::clicked, screen, std::move(onRefresh));
    frame.scaffold->setAppBar(bar);
    return frame;
}

} // namespace quorvel::app
