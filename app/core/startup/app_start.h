#pragma once

#include "app/core/model/account.h"

#include <qcoro/qcorotask.h>

namespace quorvel::app {

class ApiService;
class Preferences;

// The two settings that must be known before the first screen is built.
// A missing or empty `api_base_url` keeps the built-in default base URL.
QCoro::Task<> applyStoredApiBaseUrl(ApiService &api, const Preferences &preferences);
// `prefer_desktop_mode` into the service's preferDesktopMode; absent reads true.
void loadPreferDesktopMode(ApiService &api, const Preferences &preferences);

// Steps 2 to 5 of the start: opens the preferences (a store that cannot be
// opened counts as holding nothing), applies both settings, initialises the
// window manager and starts the window set-up without waiting for it.
QCoro::Task<> prepareStart(ApiService &api);

// The account stage of a start with a stored token: fetchMe, while the kept
// account is restored beside it, so that the queue and the forms know whom
// they work for even when the backend cannot be reached. Fails as fetchMe
// fails; the kept account is in place either way when it ends.
QCoro::Task<Account> fetchStartAccount(ApiService &api);

} // namespace quorvel::app
