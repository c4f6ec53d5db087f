#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace quorvel::app {

class ApiService;

// One entry of the admin navigation: its label, icons and the builder of
// its page (a new page on every call; the caller takes it over).
struct AdminNavItem {
    QString label;
    char32_t icon = 0;
    char32_t selectedIcon = 0;
    std::function<QWidget *()> buildPage;
};

// The admin shell's pages (adminPages(), filled with the table of screens),
// those for super admins only when `superAdmin`, then Einstellungen. No
// other entry depends on scopes: the pages decide what an account may see.
QList<AdminNavItem> adminNavItems(bool superAdmin);

// True when the service has a current account and it holds SUPER_ADMIN.
bool isSuperAdmin(ApiService &api);

} // namespace quorvel::app
