#pragma once

#include "app/core/cache/cached_resource.h"
#include "app/employee/service_entry/service_catalog.h"

#include <QByteArray>
#include <QCborValue>
#include <QObject>

#include <optional>

namespace quorvel::app {

class ApiService;

// A catalogue value as stored and as read: the copy keeps the value as
// received; the lists are what the form offers (none when it is no object).
struct ServiceCatalogValue {
    QByteArray received;
    std::optional<ServiceCatalog> catalog;
};

// The catalogue of the service entry form: the copy in service_catalog_cache
// first, then the backend's, which becomes the copy. Every change emits
// changed(). Widgets-free.
class ServiceCatalogState : public QObject {
    Q_OBJECT
public:
    // Over `api` and service_catalog_cache.
    explicit ServiceCatalogState(ApiService &api, QObject *parent = nullptr);
    explicit ServiceCatalogState(CachedSource<ServiceCatalogValue> source, QObject *parent = nullptr);

    const QList<CatalogItem> &hardwareItems() const { return m_hardware; }
    const QList<CatalogItem> &serviceItems() const { return m_service; }
    // The first load runs (from its start with both lists empty until the
    // backend answered or failed).
    bool isLoading() const { return m_loading; }
    // As the first load looks (the gallery's pictures).
    void setLoading(bool loading);

    // The copy (an unreadable one counts as none), then the backend; a
    // failed backend leaves the lists as the copy gave them.
    QCoro::Task<> loadServiceCatalog();
    // Replaces both lists; a value that is no object changes nothing.
    // Throws TypeError for a list element that is not an object.
    void applyServiceCatalog(const QCborValue &value);
    void close();

Q_SIGNALS:
    void changed();

private:
    void show(const std::optional<ServiceCatalog> &catalog, CacheOrigin origin);

    QList<CatalogItem> m_hardware;
    QList<CatalogItem> m_service;
    bool m_loading = false;
    CachedResource<ServiceCatalogValue> m_catalog;
};

} // namespace quorvel::app
