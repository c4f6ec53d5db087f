#pragma once

// Test-only: the service layer against the development backend, in process.
// A message hub with in-memory native halves of the secure store and the
// preferences, a DevServer on a free loopback port, and ApiService reset to
// use both, its base URL pointing at the server.
//
//     ApiBackend backend;            // per test (init), so every test starts clean
//     backend.signInAs(seedId);      // a stored token, as after a sign-in
//     await(ApiService::fetchMe());

#include "devserver/dev_server.h"
#include "engine/binary_messenger.h"
#include "tests/support/fake_preferences.h"
#include "tests/support/fake_secure_storage.h"

#include <QString>

namespace quorvel::test {

class ApiBackend {
public:
    // Resets ApiService; installs the auth interceptor unless told not to.
    explicit ApiBackend(bool installAuthInterceptor = true);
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

private:
    int m_signOuts = 0;
};

} // namespace quorvel::test
