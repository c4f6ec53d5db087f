/*
 * Finds the menu scope of an admin shell by walking up a widget's parents, and runs the scope's
 * menu action when one exists.
 */
#include "app/ui/admin_menu_scope.h"

#include <QWidget>

namespace quorvel::app {

std::optional<AdminMenuScope> adminMenuScopeOf(const QWidget *context) {
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        // The nearest host wins. dynamic_cast finds the interface whatever the shell's concrete
        // class.
        if (const auto *shell = dynamic_cast<const AdminMenuHost *>(w))
            return shell->menuScope();
    }
    return std::nullopt;
}

void openAdminMenu(const QWidget *context) {
    const std::optional<AdminMenuScope> scope = adminMenuScopeOf(context);
    // No scope, or an empty onOpenMenu as in the wide layout, does nothing.
    if (scope && scope->onOpenMenu)
        scope->onOpenMenu();
}

} // namespace quorvel::app
