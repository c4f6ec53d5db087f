#include "app/core/shells/app_bar_title.h"

#include "app/core/server_url/server_url_tap_title.h"
#include "toolkit/widgets/app_bar.h"

namespace quorvel::app {

void setAppBarTitle(toolkit::AppBar *bar, const QString &title) {
    // Every app bar's title also counts the taps of the hidden base-URL switch.
    auto *label = new ServerUrlTapTitle(title);
    label->setObjectName(QStringLiteral("appBarTitle"));
    bar->setTitleWidget(label);
}

} // namespace quorvel::app
