#include "app/operations/services/service_admin_services.h"

#include "app/core/api/api_service.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/model/json.h"

namespace quorvel::app::services {

namespace {

// The copy is kept as the bytes received; the page reads its names from the
// parsed form. An unreadable copy throws, so the page fetches it again.
QCoro::Task<QCborValue> catalogCopy(QCoro::Task<ServiceCatalogData> fetching) {
    const ServiceCatalogData catalog = co_await std::move(fetching);
    QCborValue parsed = json::parse(catalog.copy());
    co_return parsed;
}

QCoro::Task<std::optional<QCborValue>> storedCatalog() {
    QCoro::Task<std::optional<QByteArray>> loading = OfflineCache().loadServiceCatalogCache();
    const std::optional<QByteArray> stored = co_await std::move(loading);
    std::optional<QCborValue> parsed;
    if (stored)
        parsed = json::parse(*stored);
    co_return parsed;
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
        return storedCatalog();
    };
    s.fetchCatalog = [&api]() {
        return catalogCopy(api.fetchServiceCatalog());
    };
    s.saveCatalog = [](QCborValue catalog) {
        return OfflineCache().saveServiceCatalogCache(json::write(catalog));
    };
    s.updateStatus = [&api](QString id, QString status) {
        return api.updateServiceStatus(std::move(id), std::move(status));
    };
    return s;
}

} // namespace quorvel::app::services
