#include "app/root/app_main.h"

#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "app/core/startup/app_start.h"
#include "app/root/app_root.h"
#include "app/root/app_screens.h"
#include "app/root/auth_wrapper.h"
#include "app/ui/screen_table.h"
#include "engine/app_host.h"
#include "engine/texture_registry.h"
#include "toolkit/navigation/navigator.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace quorvel::app {

void installSignOutNavigation(ApiService &api) {
    // A sign-out always goes through the root navigator, never through a
    // screen that may be gone by then.
    api.setNavigatorKey([]() {
        if (auto *navigator = toolkit::Navigator::root())
            navigator->replaceAll(createScreen(Screen::LoginLanding));
    });
}

namespace {

QCoro::Task<> runApp(engine::AppHost *host) {
    // The App side of the messenger, for every plug-in call.
    Platform::install(host->appMessenger());
    Platform::installTextures(host->textures());
    QPointer<QWidget> container = host->container();
    // The one service of the process, handed to every screen. Never
    // released: requests may still be finishing while the process ends.
    static ApiService *const service = new ApiService(host->appMessenger());
    ApiService &api = *service;
    // The stored token is asked for first: the keyring may take a while to
    // answer, and the rest of the start-up runs meanwhile. The auth wrapper
    // takes the read over.
    auto tokenRead =
        std::make_shared<std::optional<QCoro::Task<std::optional<QString>>>>(api.readAccessToken());
    // Every area's screens on it, before anything can ask for one.
    registerAppScreens(api);
    installSignOutNavigation(api);

    // Base URL, layout preference, window manager and the window's set-up.
    try {
        co_await prepareStart(api);
    } catch (const std::exception &error) {
        qCWarning(lcStartup) << "Start-up step failed:" << error.what();
    }
    if (!container)
        co_return;

    // (System bars have no counterpart on the desktop.) The root with the
    // auth wrapper as its home.
    new AppRoot(container, [&api, tokenRead]() -> QWidget * {
        return new AuthWrapper(api, std::exchange(*tokenRead, std::nullopt));
    });
}

} // namespace

void appMain(engine::AppHost *host) {
    runApp(host);
}

} // namespace quorvel::app
