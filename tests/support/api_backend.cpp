#include "tests/support/api_backend.h"

#include "app/core/api/api_service.h"
#include "tests/support/await.h"

#include <stdexcept>

namespace quorvel::test {

using app::ApiService;

ApiBackend::ApiBackend(bool installAuthInterceptor) {
    if (server.listen() == 0)
        throw std::runtime_error("ApiBackend: no free loopback port");
    ApiService::resetForTesting(hub.appSide());
    await(ApiService::setApiBaseUrl(server.baseUrl()));
    ApiService::setNavigatorKey([this]() { ++m_signOuts; });
    if (installAuthInterceptor)
        ApiService::installAuthInterceptor();
    preferences.calls.clear();
}

ApiBackend::~ApiBackend() {
    // Nothing of this backend may be reached after it is gone.
    ApiService::resetForTesting(nullptr);
}

QString ApiBackend::signInAs(const QString &accountId) {
    const devserver::Tokens tokens = server.data().issueTokens(accountId);
    secureStorage.values.insert(QStringLiteral("access_token"), tokens.accessToken);
    secureStorage.values.insert(QStringLiteral("refresh_token"), tokens.refreshToken);
    return tokens.accessToken;
}

} // namespace quorvel::test
