#include "app/core/shells/shell_factory.h"

#include "app/core/shells/admin_shell.h"
#include "app/core/shells/main_shell.h"

namespace quorvel::app {

QWidget *createAdminShell() {
    return new AdminShell;
}

QWidget *createMainShell() {
    return new MainShell;
}

} // namespace quorvel::app
