#include "app/core/api/dashboard_reads.h"

#include "app/core/api/api_service.h"
#include "app/core/api/endpoint_support.h"
#include "app/core/model/json_read.h"

namespace quorvel::app {

namespace {

bool isNothing(const QCborValue &value) {
    return value.isNull() || value.isUndefined();
}

} // namespace

QCoro::Task<QCborMap> readDashboardCompany(ApiService &api) {
    QCoro::Task<HttpResponse> call = endpoint::get(api.httpClient(), QStringLiteral("/company"));
    const HttpResponse response = co_await std::move(call);
    co_return json::requireMap(response.data, QStringLiteral("response"));
}

QCoro::Task<std::optional<QCborMap>> readDashboardFigures(ApiService &api) {
    QCoro::Task<HttpResponse> call = endpoint::get(api.httpClient(), QStringLiteral("/dashboard"));
    const HttpResponse response = co_await std::move(call);
    if (isNothing(response.data))
        co_return std::nullopt;
    co_return json::requireMap(response.data, QStringLiteral("response"));
}

QCoro::Task<std::optional<QCborArray>> readDashboardRanking(ApiService &api) {
    QCoro::Task<HttpResponse> call = endpoint::get(api.httpClient(), QStringLiteral("/dashboard/rank"));
    const HttpResponse response = co_await std::move(call);
    if (isNothing(response.data))
        co_return std::nullopt;
    const QCborMap body = json::requireMap(response.data, QStringLiteral("response"));
    co_return json::optionalList(body, QStringLiteral("ranks"));
}

} // namespace quorvel::app
