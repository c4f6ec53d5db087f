#include "app/core/api/api_service.h"

#include "app/core/api/endpoint_support.h"
#include "app/core/model/json_read.h"

namespace quorvel::app {

QCoro::Task<QString> ApiService::requestLoginPin(QString email) {
    QCborMap body;
    body.insert(QStringLiteral("email"), email);
    QCoro::Task<HttpResponse> call = httpClient().post(QStringLiteral("/auth/magic/pin"), body);
    const HttpResponse response = co_await std::move(call);
    const QCborMap object = json::requireMap(response.data, QStringLiteral("response"));
    co_return json::requireText(object, QStringLiteral("token"));
}

QCoro::Task<QCborMap> ApiService::completeLoginPin(QString token, QString pin) {
    QCborMap body;
    body.insert(QStringLiteral("token"), token);
    body.insert(QStringLiteral("pin"), pin);
    QCoro::Task<HttpResponse> call = httpClient().post(QStringLiteral("/auth/magic/pin/complete"), body);
    const HttpResponse response = co_await std::move(call);
    co_return json::requireMap(response.data, QStringLiteral("response"));
}

QCoro::Task<Account> ApiService::fetchMe() {
    QCoro::Task<Account> call = endpoint::getObject(QStringLiteral("/auth/me"), accountFromJsonBody);
    Account account = co_await std::move(call);
    currentAccount().set(account);
    co_return account;
}

} // namespace quorvel::app
