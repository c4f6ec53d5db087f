#pragma once

#include "app/core/model/account.h"
#include "app/core/records/service_catalog.h"
#include "app/core/records/service_entry.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {
class ApiService;
}

namespace quorvel::app::services {

// What the service management page and its status dialog ask of the backend
// and of the copy of the catalogue, as callables, so tests and the gallery
// hand in their own.
struct ServiceAdminServices {
    std::function<QCoro::Task<QList<ServiceEntry>>()> fetchServices;
    std::function<QCoro::Task<QList<Account>>()> fetchAccounts;
    // The stored catalogue (none when nothing is stored, or a copy of
    // another kind than an object); throws when it cannot be read.
    std::function<QCoro::Task<std::optional<ServiceCatalogData>>()> loadCatalog;
    std::function<QCoro::Task<ServiceCatalogData>()> fetchCatalog;
    std::function<QCoro::Task<>(ServiceCatalogData catalog)> saveCatalog;
    std::function<QCoro::Task<>(QString entryId, QString status)> updateStatus;

    // The application's ApiService (which outlives every page) and the
    // secure store's copy.
    static ServiceAdminServices backend(ApiService &api);
};

} // namespace quorvel::app::services
