#include "app/core/shells/app_bar_title.h"

#include "toolkit/widgets/app_bar.h"

namespace quorvel::app {

void setAppBarTitle(toolkit::AppBar *bar, const QString &title)
{
    bar->setTitle(title);
}

} // namespace quorvel::app
