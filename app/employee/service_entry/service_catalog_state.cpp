/*
 * Wires the service catalogue into a cached resource. The copy is read from the offline cache and
 * parsed; the backend fetch yields the received bytes together with the parsed lists; the received
 * bytes are then written back as the new copy. Every value the resource delivers goes through
 * show(), which replaces the lists only when a catalogue could be read and ends loading only for
 * backend values.
 */
#include "app/employee/service_entry/service_catalog_state.h"

#include "app/core/api/api_service.h"
#include "app/employee/service_entry/service_entry_log.h"

namespace quorvel::app {

namespace {

ServiceCatalogValue readValue(const QByteArray &text) {
    return ServiceCatalogValue{text, readServiceCatalog(text)};
}

QCoro::Task<ServiceCatalogValue> fetchCatalog(ApiService &api) {
    QCoro::Task<ServiceCatalogData> fetching = api.fetchServiceCatalog();
    const ServiceCatalogData fresh = co_await std::move(fetching);
    // A catalogue that cannot be read is a failed load: nothing is shown or stored.
    co_return ServiceCatalogValue{fresh.copy(), fresh.lists()};
}

CachedSource<ServiceCatalogValue> backendSource(ApiService &api) {
    CachedSource<ServiceCatalogValue> source;
    source.readCopy =
        copyReader<ServiceCatalogValue, QByteArray>(&OfflineCache::loadServiceCatalogCache, &readValue);
    // The fetch lambda keeps `api` by reference, so the ApiService must outlive this state.
    source.fetch = alwaysShown<ServiceCatalogValue>([&api]() { return fetchCatalog(api); });
    source.writeCopy = copyWriter<ServiceCatalogValue, QByteArray>(
        &OfflineCache::saveServiceCatalogCache,
        [](const ServiceCatalogValue &value) { return value.received; });
    return source;
}

CacheLog catalogLog() {
    return cacheLog(&lcServiceEntry, QStringLiteral("Service Cache Error: "),
                    QStringLiteral("Service Load Error: "));
}

} // namespace

ServiceCatalogState::ServiceCatalogState(ApiService &api, QObject *parent)
    : ServiceCatalogState(backendSource(api), parent) {}

ServiceCatalogState::ServiceCatalogState(CachedSource<ServiceCatalogValue> source, QObject *parent)
    : QObject(parent)
    , m_catalog(
          std::move(source),
          [this](const ServiceCatalogValue &value, CacheOrigin origin) { show(value.catalog, origin); },
          catalogLog()) {}

void ServiceCatalogState::setLoading(bool loading) {
    m_loading = loading;
    Q_EMIT changed();
}

void ServiceCatalogState::show(const std::optional<ServiceCatalog> &catalog, CacheOrigin origin) {
    // A value without a catalogue leaves both lists as they were, yet still emits changed and,
    // from the backend, ends loading.
    if (catalog) {
        m_hardware = catalog->hardware;
        m_service = catalog->service;
    }
    if (origin == CacheOrigin::Backend)
        m_loading = false;
    Q_EMIT changed();
}

void ServiceCatalogState::applyServiceCatalog(const QCborValue &value) {
    const std::optional<ServiceCatalog> catalog = readServiceCatalog(value);
    if (!catalog)
        return;
    // An applied value counts as a copy, so it never clears the loading flag.
    show(catalog, CacheOrigin::Copy);
}

QCoro::Task<> ServiceCatalogState::loadServiceCatalog() {
    // Loading is shown only while both lists are empty; a reload over filled lists keeps them on
    // screen without a loading state.
    if (m_hardware.isEmpty() && m_service.isEmpty()) {
        m_loading = true;
        Q_EMIT changed();
    }
    QCoro::Task<CacheOutcome> loading = m_catalog.load();
    const CacheOutcome outcome = co_await std::move(loading);
    // Success ends loading through show() with the backend origin, so only a failed load has to
    // clear it here.
    if (outcome != CacheOutcome::Failed)
        co_return;
    // The lists keep what the copy gave them (or stay as they were).
    m_loading = false;
    Q_EMIT changed();
}

void ServiceCatalogState::close() {
    m_catalog.close();
}

} // namespace quorvel::app
