/*
 * Wraps an admin page body in a scaffold whose app bar, with the title and a menu button, exists
 * only below the admin breakpoint. A BreakpointWatcher on the window width calls render on every
 * band change.
 */
#include "app/ui/admin_page_frame.h"

#include "app/ui/admin_menu_scope.h"
#include "app/ui/app_bar_title.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"

namespace quorvel::app {

AdminPageFrame::AdminPageFrame(const QString &title, QWidget *body, QWidget *parent)
    : toolkit::Scaffold(parent)
    , m_title(title)
    , m_width(new toolkit::BreakpointWatcher(this, toolkit::WidthSource::Window, {kAdminWideBreakpoint})) {
    setObjectName(QStringLiteral("adminPageFrame"));
    setBody(body);
    connect(m_width, &toolkit::BreakpointWatcher::bandChanged, this, [this]() { render(); });
    render();
}

// Safe to call repeatedly: when wide it removes any bar, and when narrow it builds one only if
// none exists, so repeated band signals never stack bars.
void AdminPageFrame::render() {
    const bool wide = m_width->isAtLeast(kAdminWideBreakpoint);
    if (wide) {
        if (appBar())
            setAppBar(nullptr);
        return;
    }
    if (appBar())
        return;
    auto *bar = new toolkit::AppBar;
    setAppBarTitle(bar, m_title);
    toolkit::IconButton *menu = bar->setLeadingIcon(toolkit::glyphs::menu, QStringLiteral("Menü"));
    menu->setObjectName(QStringLiteral("adminMenuButton"));
    // The menu opens through the scope of the admin shell above this frame, if there is one.
    connect(menu, &QAbstractButton::clicked, this, [this]() { openAdminMenu(this); });
    setAppBar(bar);
}

} // namespace quorvel::app
