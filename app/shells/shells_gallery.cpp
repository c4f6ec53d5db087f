// The two shells with a fixture account, and the admin menu sheet.

#include "app/core/api/api_service.h"
#include "app/shells/admin_shell.h"
#include "app/shells/main_shell.h"
#include "app/shells/quick_access_panel.h"
#include "toolkit/navigation/navigator.h"
#include "tools/gallery/gallery_registry.h"

#include <QCoreApplication>

namespace {

using namespace quorvel;
using gallery::GalleryContext;

// A fixture account that is verified and holds two scopes; it backs most of the admin screens.
app::Account superAdmin() {
    app::Account account;
    account.id = QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-000000000001");
    account.firstname = QStringLiteral("Katharina");
    account.lastname = QStringLiteral("Schulze");
    account.email = QStringLiteral("katharina.schulze@nordwerk-netzservice.de");
    account.verified = true;
    account.scopes = {app::UserScope::SUPER_ADMIN, app::UserScope::DESKTOP};
    return account;
}

// A fixture account with three scopes; verified keeps its default.
app::Account companyAdmin() {
    app::Account account;
    account.id = QStringLiteral("0b6e2f4a-1c3d-4e5f-8a9b-000000000002");
    account.firstname = QStringLiteral("Markus");
    account.lastname = QStringLiteral("Weber");
    account.email = QStringLiteral("markus.weber@nordwerk-netzservice.de");
    account.scopes = {app::UserScope::COMPANY_ADMIN, app::UserScope::DESKTOP, app::UserScope::SICK_MANAGE};
    return account;
}

// Sets the shared current account, shows a new shell, processes pending events so the shell is
// laid out, then selects the page by index.
app::AdminShell *showAdminShell(const GalleryContext &c, std::optional<app::Account> account, int page = 0) {
    c.api().currentAccount().set(std::move(account));
    auto *shell = new app::AdminShell(c.api());
    c.show(shell);
    QCoreApplication::processEvents();
    shell->selectPage(page);
    return shell;
}

void openMenu(const GalleryContext &c, app::AdminShell *shell) {
    // The sheet's task is held only within this call. The panel is looked up under the navigator
    // and its entrance ended at once, so the picture shows every entry in place.
    QCoro::Task<> sheet = shell->showAdminMenuSheet();
    if (auto *panel = c.navigator()->findChild<app::QuickAccessPanel *>())
        panel->finishEntrance();
}

} // namespace

QUORVEL_GALLERY_SCREEN(shells_admin, [](const GalleryContext &c) { showAdminShell(c, superAdmin()); });

QUORVEL_GALLERY_SCREEN(shells_admin_settings,
                       [](const GalleryContext &c) { showAdminShell(c, superAdmin(), 8); });

QUORVEL_GALLERY_SCREEN(shells_admin_menu,
                       [](const GalleryContext &c) { openMenu(c, showAdminShell(c, superAdmin(), 1)); });

QUORVEL_GALLERY_SCREEN(shells_admin_menu_company_admin,
                       [](const GalleryContext &c) { openMenu(c, showAdminShell(c, companyAdmin(), 7)); });

// With no account, the header shows the person icon and the fallback title, without a scope line.
QUORVEL_GALLERY_SCREEN(shells_admin_menu_no_account,
                       [](const GalleryContext &c) { openMenu(c, showAdminShell(c, std::nullopt)); });

QUORVEL_GALLERY_SCREEN(shells_admin_rail_collapsed, [](const GalleryContext &c) {
    app::AdminShell *shell = showAdminShell(c, superAdmin(), 2);
    // The toggle is looked up by object name; if it is absent, the rail stays expanded.
    if (auto *toggle = shell->findChild<QAbstractButton *>(QStringLiteral("adminRailToggle")))
        toggle->click();
});

QUORVEL_GALLERY_SCREEN(shells_main, [](const GalleryContext &c) {
    // The main shell is shown with the current account cleared.
    c.api().currentAccount().set(std::nullopt);
    c.show(new app::MainShell(c.api()));
});

QUORVEL_GALLERY_SCREEN(shells_main_settings, [](const GalleryContext &c) {
    c.api().currentAccount().set(std::nullopt);
    auto *shell = new app::MainShell(c.api());
    c.show(shell);
    // Selecting destination 1 after showing replaces the dashboard with a newly created settings
    // page.
    shell->selectDestination(1);
});
