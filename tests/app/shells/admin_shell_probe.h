#pragma once

// Test-only: the admin shell of a super administrator over the development
// backend's sample data, and whether a page still loads.

#include "app/core/api/api_service.h"
#include "app/shells/admin_shell.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/widgets/spinner.h"

#include <algorithm>

namespace quorvel::test {

// The backend's super administrator is signed in, as after a sign-in.
inline void signInSuperAdmin(ApiBackend &backend) {
    backend.signInAs(QString::fromLatin1(devserver::seed::kSuperAdminId));
    await(backend.api.fetchMe());
}

// A new admin shell as the window's page; from 900 px it builds every page at once.
inline app::AdminShell *showAdminShell(ShellWindow &window, app::ApiService &api) {
    auto *shell = new app::AdminShell(api);
    window.show(shell);
    return shell;
}

// Whether a spinner stands in `page` (shown or not): the page still loads.
inline bool showsSpinner(const QWidget *page) {
    const QList<toolkit::Spinner *> spinners = page->findChildren<toolkit::Spinner *>();
    return std::any_of(spinners.cbegin(), spinners.cend(),
                       [page](const toolkit::Spinner *s) { return s->isVisibleTo(page); });
}

} // namespace quorvel::test
