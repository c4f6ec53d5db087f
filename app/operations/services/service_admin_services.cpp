#include "app/operations/services/service_admin_services.h"

#include "app/core/api/api_service.h"
#include "app/core/cache/offline_cache.h"

namespace quorvel::app::services {

namespace {

QCoro::Task<QCborValue> catalogCopy(QCoro::Task<ServiceCatalogData> fetching) {
    const ServiceCatalogData catalog = co_await std::move(fetching);
    co_return catalog.copy();
}

} // namespace

ServiceAdminServices ServiceAdminServices::backend(ApiService &api) {
    ServiceAdminServices s;
    s.fetchServices = [&api]() {
        return api.fetchAdminServices();
    };
    s.fetchAccounts = [&api]() {
        return api.fetchAccounts();
    };
    s.loadCatalog = []() {
        return OfflineCache().loadServiceCatalogCache();
    };
    s.fetchCatalog = [&api]() {
        return catalogCopy(api.fetchServiceCatalog());
    };
    s.saveCatalog = [](QCborValue catalog) {
        return OfflineCache().saveServiceCatalogCache(std::move(catalog));
    };
    s.updateStatus = [&api](QString id, QString status) {
        return api.updateServiceStatus(std::move(id), std::move(status));
    };
    return s;
}

} // namespace quorvel::app::services
