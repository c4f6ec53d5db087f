#pragma once

// Test-only: the service layer against the development backend, in process.
// A message hub with in-memory native halves of the secure store and the
// preferences, a DevServer on a free loopback port, and an ApiService of the
// test's own on both, its base URL pointing at the server.
//
//     ApiBackend backend;            // per test (init), so every test starts clean
//     backend.signInAs(seedId);      // a stored token, as after a sign-in
//     await(backend.api.fetchMe());

#include "app/core/api/api_service.h"
#include "devserver/dev_server.h"
#include "engine/binary_messenger.h"
#include "tests/support/fake_preferences.h"
#include "tests/support/fake_secure_storage.h"

#include <QString>

#include <chrono>

namespace quorvel::test {

// The service's settings in tests: the queue pauses briefly. The timeouts
// keep the product's values: a loopback connection opens at once, and a held
// request is ended only by the idle timeout, so no request times out by
// accident. A test that provokes a stall sets a short idle timeout
// (ApiService::setIdleTimeout) just before it.
inline app::ApiSettings testApiSettings() {
    app::ApiSettings settings;
    settings.queuePause = std::chrono::milliseconds(20);
    return settings;
}

class ApiBackend {
public:
    // Installs the auth interceptor unless told not to.
    explicit ApiBackend(bool installAuthInterceptor = true, app::ApiSettings settings = testApiSettings());
    ~ApiBackend();
    ApiBackend(const ApiBackend &) = delete;
    ApiBackend &operator=(const ApiBackend &) = delete;

    // Issues tokens for the account and stores them as the sign-in would;
    // returns the access token.
    QString signInAs(const QString &accountId);
    // Counts how often the sign-out reached the navigator key.
    int signOuts() const { return m_signOuts; }

    engine::MessageHub hub;
    FakeSecureStorage secureStorage{hub.nativeSide()};
    FakePreferences preferences{hub.nativeSide()};
    devserver::DevServer server;
    app::ApiService api;

private:
    int m_signOuts = 0;
};

} // namespace quorvel::test
