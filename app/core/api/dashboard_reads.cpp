/*
 * Three reads on the service's shared client: each GET goes through endpoint::getObject, which
 * runs the given reader on the body and fails naming Map when no JSON body came back.
 */
#include "app/core/api/dashboard_reads.h"

#include "app/core/api/api_service.h"
#include "app/core/api/endpoint_support.h"

namespace quorvel::app {

QCoro::Task<DashboardCompany> readDashboardCompany(ApiService &api) {
    return endpoint::getObject(api.httpClient(), QStringLiteral("/company"), dashboardCompanyFromJsonBody);
}

QCoro::Task<std::optional<DashboardFigures>> readDashboardFigures(ApiService &api) {
    return endpoint::getObject(api.httpClient(), QStringLiteral("/dashboard"), dashboardFiguresFromJsonBody);
}

QCoro::Task<std::optional<DashboardRanking>> readDashboardRanking(ApiService &api) {
    return endpoint::getObject(api.httpClient(), QStringLiteral("/dashboard/rank"),
                               dashboardRankingFromJsonBody);
}

} // namespace quorvel::app
