#include "app/core/api/dashboard_reads.h"

#include "app/core/api/endpoint_support.h"
#include "app/core/model/json_read.h"

namespace quorvel::app {

namespace {

bool isNothing(const QCborValue &value) {
    return value.isNull() || value.isUndefined();
}

} // namespace

QCoro::Task<QCborMap> readDashboardCompany() {
    QCoro::Task<HttpResponse> call = endpoint::get(QStringLiteral("/company"));
    const HttpResponse response = co_await std::move(call);
    co_return json::requireMap(response.data, QStringLiteral("response"));
}

QCoro::Task<std::optional<QCborMap>> readDashboardFigures() {
    QCoro::Task<HttpResponse> call = endpoint::get(QStringLiteral("/dashboard"));
    const HttpResponse response = co_await std::move(call);
    if (isNothing(response.data))
        co_return std::nullopt;
    co_return json::requireMap(response.data, QStringLiteral("response"));
}

QCoro::Task<std::optional<QCborArray>> readDashboardRanking() {
    QCoro::Task<HttpResponse> call = endpoint::get(QStringLiteral("/dashboard/rank"));
    const HttpResponse response = co_await std::move(call);
    if (isNothing(response.data))
        co_return std::nullopt;
    const QCborMap body = json::requireMap(response.data, QStringLiteral("response"));
    co_return json::optionalList(body, QStringLiteral("ranks"));
}

} // namespace quorvel::app
