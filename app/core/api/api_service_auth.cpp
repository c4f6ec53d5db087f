/*
 * Signs a user in with an e-mailed PIN in two steps and reads the signed-in account.
 * requestLoginPin posts the address and returns the token from the answer. completeLoginPin sends
 * that token together with the PIN and turns the answer into a token pair. fetchMe reads /auth/me
 * through BodyRead, then publishes the account and hands it to keepAccount with the sign-out count
 * taken before the request.
 */
#include "app/core/api/api_service.h"

#include "app/core/api/api_service_impl.h"
#include "app/core/api/endpoint_support.h"

#include "app/core/model/json_read.h"

namespace quorvel::app {

QCoro::Task<QString> ApiService::requestLoginPin(QString email) {
    QCborMap body;
    body.insert(QStringLiteral("email"), email);
    QCoro::Task<HttpResponse> call = httpClient().post(QStringLiteral("/auth/magic/pin"), body);
    const HttpResponse response = co_await std::move(call);
    const QCborMap object = json::requireMap(response.data, QStringLiteral("response"));
    // A missing or non-text token fails here, so completeLoginPin is never given an empty one.
    co_return json::requireText(object, QStringLiteral("token"));
}

QCoro::Task<TokenPair> ApiService::completeLoginPin(QString token, QString pin) {
    QCborMap body;
    body.insert(QStringLiteral("token"), token);
    body.insert(QStringLiteral("pin"), pin);
    QCoro::Task<HttpResponse> call = httpClient().post(QStringLiteral("/auth/magic/pin/complete"), body);
    const HttpResponse response = co_await std::move(call);
    co_return tokenPairFromJson(response.data);
}

QCoro::Task<Account> ApiService::fetchMe() {
    const std::weak_ptr<Impl> service = m_d; // the service may be gone when the answer comes
    // This is read before the request. If the count was 3 here but a sign-out raised it to 4 by
    // the time the answer arrives, keepAccount can refuse to keep an account that belongs to the
    // old session.
    const quint64 signOuts = m_d->signOuts;
    QCoro::Task<HttpResponse> call = endpoint::get(httpClient(), QStringLiteral("/auth/me"),
                                                   endpoint::BodyRead<Account>::options(accountFromJsonBody));
    HttpResponse response = co_await std::move(call);
    Account account = endpoint::BodyRead<Account>::take(response, "Map");
    // If the service was destroyed during the await, nothing is published or kept, but the caller
    // still gets the account.
    if (const std::shared_ptr<Impl> d = service.lock()) {
        d->currentAccount.set(account);
        d->keepAccount(account, response.body, signOuts);
    }
    co_return account;
}

} // namespace quorvel::app
