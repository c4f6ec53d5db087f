/*
 * Builds the admin and main shells on the given API service; each returned widget has no parent,
 * so the caller owns it.
 */
#include "app/core/shells/shell_factory.h"

#include "app/core/shells/admin_shell.h"
#include "app/core/shells/main_shell.h"

namespace quorvel::app {

QWidget *createAdminShell(ApiService &api) {
    return new AdminShell(api);
}

QWidget *createMainShell(ApiService &api) {
    return new MainShell(api);
}

} // namespace quorvel::app
