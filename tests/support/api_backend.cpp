#include "tests/support/api_backend.h"

#include "tests/support/await.h"

#include <stdexcept>

namespace quorvel::test {

ApiBackend::ApiBackend(bool installAuthInterceptor, app::ApiSettings settings)
    : api(hub.appSide(), settings) {
    if (server.listen() == 0)
        throw std::runtime_error("ApiBackend: no free loopback port");
    await(api.setApiBaseUrl(server.baseUrl()));
    api.setNavigatorKey([this]() { ++m_signOuts; });
    if (installAuthInterceptor)
        api.installAuthInterceptor();
    preferences.calls.clear();
}

// The service goes first (the last member): calls still running after it
// reach nothing of this backend.
ApiBackend::~ApiBackend() = default;

QString ApiBackend::signInAs(const QString &accountId) {
    const devserver::Tokens tokens = server.data().issueTokens(accountId);
    secureStorage.values.insert(QStringLiteral("access_token"), tokens.accessToken);
    secureStorage.values.insert(QStringLiteral("refresh_token"), tokens.refreshToken);
    return tokens.accessToken;
}

} // namespace quorvel::test
