/*
 * Runs the early start stages before the first screen. prepareStart clears leftover private
 * downloads, opens the preferences and applies the stored base URL and desktop-mode flag to the
 * API service. It then initialises the window manager and launches the window set-up without
 * waiting for it. Each failing step is logged, and the start goes on. fetchStartAccount later
 * restores the kept account while the account is fetched.
 */
#include "app/core/startup/app_start.h"

#include "app/core/api/api_service.h"
#include "app/core/platform/display_query.h"
#include "app/core/platform/preferences.h"
#include "app/core/platform/private_downloads.h"
#include "app/core/platform/window_manager.h"
#include "app/core/startup/window_setup.h"

#include <QLoggingCategory>

#include <exception>

// Declared here and defined in window_setup.cpp, so both files log under the same category.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace quorvel::app {

namespace {
const QString kApiBaseUrl = QStringLiteral("api_base_url");
const QString kPreferDesktopMode = QStringLiteral("prefer_desktop_mode");
} // namespace

QCoro::Task<> applyStoredApiBaseUrl(ApiService &api, const Preferences &preferences) {
    const std::optional<QString> stored = preferences.getString(kApiBaseUrl);
    if (stored && !stored->isEmpty())
        co_await api.setApiBaseUrl(*stored);
}

void loadPreferDesktopMode(ApiService &api, const Preferences &preferences) {
    api.preferDesktopMode().set(preferences.getBool(kPreferDesktopMode).value_or(true));
}

QCoro::Task<> prepareStart(ApiService &api) {
    // Documents of an earlier session (one that ended without a sign-out) go.
    if (!PrivateDownloads::clear())
        qCWarning(lcStartup) << "Downloads of an earlier session not removed";
    std::shared_ptr<Preferences> preferences;
    try {
        preferences = co_await Preferences::open();
    } catch (const std::exception &error) {
        qCWarning(lcStartup) << "Preferences unavailable:" << error.what();
    }
    if (preferences) {
        try {
            co_await applyStoredApiBaseUrl(api, *preferences);
        } catch (const std::exception &error) {
            // A stored value the client refuses leaves the default in place.
            qCWarning(lcStartup) << "Stored base URL not applied:" << error.what();
        }
        loadPreferDesktopMode(api, *preferences);
    } else {
        // Without a store the flag is set to true, the same value an absent key reads as.
        api.preferDesktopMode().set(true);
    }

    // A local object: startMainWindowSetUp hands it to runSetUp, which takes its own copy, so the
    // set-up can outlive this coroutine.
    const WindowManager windows;
    try {
        co_await windows.ensureInitialized();
        startMainWindowSetUp(windows, DisplayQuery());
    } catch (const std::exception &error) {
        qCWarning(lcStartup) << "Window manager unavailable:" << error.what();
    }
}

QCoro::Task<Account> fetchStartAccount(ApiService &api) {
    // Both tasks are created before either is awaited, so QCoro's eagerly started tasks restore
    // and fetch side by side. The restore is awaited first, so the kept account is in place even
    // when the fetch then throws.
    QCoro::Task<> restoring = api.restoreKeptAccount();
    QCoro::Task<Account> fetching = api.fetchMe();
    co_await std::move(restoring); // never fails
    Account account = co_await std::move(fetching);
    co_return account;
}

} // namespace quorvel::app
