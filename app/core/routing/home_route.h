#pragma once

#include "app/core/model/account.h"

#include <optional>

namespace quorvel::app {

// The shell that a start with a stored token leads to.
enum class HomeRoute { AdminShell, MainShell };

// The start-up rule: the desktop shell for an account that holds DESKTOP and
// either is no technician or prefers the desktop layout; the main shell in
// every other case, a failed account load (none) included. Scope tests
// include implied scopes.
HomeRoute chooseHomeRoute(const std::optional<Account> &account, bool preferDesktopMode);

} // namespace quorvel::app
