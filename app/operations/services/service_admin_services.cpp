/*
 * Binds the page's callables to the application's ApiService, held by reference, and to the
 * offline cache, with the catalogue passing through its copy form both when fetched and when
 * stored.
 */
#include "app/operations/services/service_admin_services.h"

#include "app/core/api/api_service.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/model/json.h"

namespace quorvel::app::services {

namespace {

// This page stores the catalogue in the writer's compact form. An
// unreadable copy throws, so the page fetches it again.
QCoro::Task<ServiceCatalogData> catalogCopy(QCoro::Task<ServiceCatalogData> fetching) {
    // The fetched catalogue is rebuilt from its own parsed copy, giving the same form as the
    // stored one.
    const ServiceCatalogData catalog = co_await std::move(fetching);
    ServiceCatalogData compact = ServiceCatalogData::fromJson(json::parse(catalog.copy()));
    co_return compact;
}

QCoro::Task<std::optional<ServiceCatalogData>> storedCatalog() {
    QCoro::Task<std::optional<QByteArray>> loading = OfflineCache().loadServiceCatalogCache();
    const std::optional<QByteArray> stored = co_await std::move(loading);
    std::optional<ServiceCatalogData> catalog;
    // No stored bytes give none rather than a failure.
    if (stored)
        catalog = ServiceCatalogData::fromCopy(*stored);
    co_return catalog;
}

} // namespace

ServiceAdminServices ServiceAdminServices::backend(ApiService &api) {
    ServiceAdminServices s;
    // Every lambda holds api by reference, so the returned services must not outlive it.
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
    // The catalogue is stored as its copy, the form storedCatalog reads back with fromCopy.
    s.saveCatalog = [](ServiceCatalogData catalog) {
        return OfflineCache().saveServiceCatalogCache(catalog.copy());
    };
    s.updateStatus = [&api](QString id, QString status) {
        return api.updateServiceStatus(std::move(id), std::move(status));
    };
    return s;
}

} // namespace quorvel::app::services
