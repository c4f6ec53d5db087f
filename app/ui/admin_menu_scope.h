#pragma once

#include <functional>
#include <optional>

class QWidget;

namespace quorvel::app {

// From this window width on the admin shell shows its rail; below it the
// pages open the navigation as a menu sheet.
inline constexpr int kAdminWideBreakpoint = 900;

// What the admin shell offers the pages inside it: switching to an entry by
// its index and, in the narrow layout only, opening the menu sheet. The
// shell tells its pages when the scope changes (AdminShell::menuScopeChanged).
struct AdminMenuScope {
    std::function<void(int index)> onSelectPage;
    std::function<void()> onOpenMenu; // empty in the wide layout
};

// What a shell that offers the scope implements (the admin shell does); the
// pages find it among their parents without knowing the shell's class.
class AdminMenuHost {
public:
    virtual AdminMenuScope menuScope() const = 0;

protected:
    ~AdminMenuHost() = default;
};

// The scope of the nearest admin shell above `context`, or none.
std::optional<AdminMenuScope> adminMenuScopeOf(const QWidget *context);

// The action of the pages' menu buttons: opens the menu sheet when the
// scope above `context` offers one; otherwise nothing happens.
void openAdminMenu(const QWidget *context);

} // namespace quorvel::app
