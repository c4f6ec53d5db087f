/*
 * Picks the start-up shell from the loaded account and the desktop-mode preference.
 */
#include "app/core/routing/home_route.h"

namespace quorvel::app {

HomeRoute chooseHomeRoute(const std::optional<Account> &account, bool preferDesktopMode) {
    // An account with both DESKTOP and TECHNICIAN follows the preference; one with DESKTOP alone
    // gets the admin shell whatever the preference.
    if (account && hasScope(*account, UserScope::DESKTOP) &&
        (!hasScope(*account, UserScope::TECHNICIAN) || preferDesktopMode))
        return HomeRoute::AdminShell;
    return HomeRoute::MainShell;
}

} // namespace quorvel::app
