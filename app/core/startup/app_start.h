#pragma once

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

} // namespace quorvel::app
