#pragma once

// The state of ApiService. Internal to the service layer: the endpoint
// methods and the interceptor reach it; a call in flight keeps it alive.

#include "app/core/api/api_service.h"

#include <memory>

namespace quorvel::app {

class Preferences;

struct ApiService::Impl {
    Impl(engine::BinaryMessenger *messenger, ApiSettings settings);

    // The messenger of the secure store and the preferences.
    engine::BinaryMessenger *storeMessenger() const;

    static bool signsOut(const HttpClientError &error);
    void signOutOn(const HttpClientError &error);
    void logout();

    ApiSettings settings;
    HttpClient client;
    Observable<std::optional<Account>> currentAccount;
    Observable<QString> apiBaseUrl;
    Observable<bool> preferDesktopMode{false};
    NavigatorKey navigatorKey;
    engine::BinaryMessenger *messenger = nullptr; // null: the platform's
    std::shared_ptr<Preferences> preferences;
};

} // namespace quorvel::app
