/*
 * Loads and keeps the state of the own services list. Every load first gets the type names through
 * a CachedResource over the catalogue functions, then fetches the entries. A foreground push
 * message that asks for a reload fetches the entries again, subject to the throttle. The data
 * comes from injected coroutine functions, and MyServicesSource::backend wires them to ApiService
 * and OfflineCache. After each await, the coroutines check a QPointer to the state and stop if the
 * state has been destroyed.
 */
#include "app/employee/my_services/my_services_state.h"

#include "app/core/api/api_service.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/platform/push_messaging.h"
#include "app/employee/my_services/my_services_log.h"

#include <exception>

namespace quorvel::app {

namespace {

// The list reads the catalogue in the form it caches.
QCoro::Task<QByteArray> catalogCopy(QCoro::Task<ServiceCatalogData> fetching) {
    // Awaits the backend catalogue and returns its copy() bytes, the form that is read and cached.
    const ServiceCatalogData catalog = co_await std::move(fetching);
    co_return catalog.copy();
}

} // namespace

MyServicesSource MyServicesSource::backend(ApiService &api) {
    MyServicesSource source;
    // The lambdas keep `api` by reference, so the ApiService must outlive this source.
    source.fetchEntries = [&api]() {
        return api.fetchMyServices();
    };
    source.loadCatalog = []() {
        // Each read and write of the stored catalogue goes through a fresh OfflineCache.
        return OfflineCache().loadServiceCatalogCache();
    };
    source.fetchCatalog = [&api]() {
        return catalogCopy(api.fetchServiceCatalog());
    };
    source.saveCatalog = [](QByteArray catalog) {
        return OfflineCache().saveServiceCatalogCache(std::move(catalog));
    };
    return source;
}

namespace {

// The names follow a rule of their own, over the parsed (small) catalogue.
MyServicesCatalog readCatalog(const QByteArray &text) {
    // Keeps the raw text for storing and derives the names from its parsed form.
    return MyServicesCatalog{text, serviceTypeNamesFromCatalog(json::parse(text))};
}

QCoro::Task<std::optional<MyServicesCatalog>>
loadCopy(std::function<QCoro::Task<std::optional<QByteArray>>()> load) {
    QCoro::Task<std::optional<QByteArray>> reading = load();
    const std::optional<QByteArray> stored = co_await std::move(reading);
    // When nothing is stored the result is empty, and the cached resource can then fetch.
    if (!stored)
        co_return std::nullopt;
    co_return readCatalog(*stored);
}

QCoro::Task<MyServicesCatalog> fetchCatalog(std::function<QCoro::Task<QByteArray>()> fetch) {
    QCoro::Task<QByteArray> fetching = fetch();
    const QByteArray fetched = co_await std::move(fetching);
    co_return readCatalog(fetched);
}

QCoro::Task<> saveCopy(std::function<QCoro::Task<>(QByteArray)> save, MyServicesCatalog catalog) {
    // Only the raw bytes are saved; the names are derived again whenever the catalogue is read.
    QCoro::Task<> saving = save(catalog.received);
    co_await std::move(saving);
}

CachedSource<MyServicesCatalog> catalogSource(const MyServicesSource &source) {
    CachedSource<MyServicesCatalog> cached;
    cached.readCopy = [load = source.loadCatalog]() {
        return loadCopy(load);
    };
    cached.fetch =
        alwaysShown<MyServicesCatalog>([fetch = source.fetchCatalog]() { return fetchCatalog(fetch); });
    cached.writeCopy = [save = source.saveCatalog](MyServicesCatalog catalog) {
        return saveCopy(save, std::move(catalog));
    };
    return cached;
}

CacheLog catalogLog() {
    // A failed read of the store fails the whole step (logged); a missing
    // catalogue that cannot be fetched or stored leaves the codes, silently.
    return cacheLog(&lcMyServices, QStringLiteral("Fehler beim Laden der Servicearten: "), QString());
}

} // namespace

MyServicesState::MyServicesState(MyServicesSource source, std::function<QDateTime()> clock,
                                 PushMessaging *push, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_catalog(catalogSource(m_source),
                [this](const MyServicesCatalog &catalog, CacheOrigin) {
                    // Every catalogue the resource shows, stored or fetched, replaces the names
                    // and redraws the screen.
                    m_typeNames = catalog.names;
                    Q_EMIT changed();
                },
                catalogLog(), {/*storeBeforeShow=*/true})
    , m_clock(std::move(clock))
    , m_push(push) {
    // Without push messaging nothing is connected, and isSubscribed() stays false.
    if (!m_push)
        return;
    // The state takes ownership, so the push messaging is deleted with it.
    m_push->setParent(this);
    connect(m_push, &PushMessaging::foregroundMessage, this,
            [this](const QMap<QString, QString> &data) { onServicesPushMessage(data); });
}

MyServicesState::~MyServicesState() {
    // Closing on destruction ends the subscription even if the owner never called close().
    close();
}

QString MyServicesState::serviceTypeName(const QString &code) const {
    return app::serviceTypeName(m_typeNames, code);
}

void MyServicesState::open() {
    // The returned task is dropped; the load runs on its own.
    initMyServices();
    if (m_push)
        m_push->listen();
}

void MyServicesState::close() {
    if (m_push)
        m_push->cancel();
}

bool MyServicesState::isSubscribed() const {
    return m_push && m_push->isListening();
}

QCoro::Task<bool> MyServicesState::loadMyServiceTypeNames() {
    // A cached catalogue is used as it is; only a missing one is fetched.
    QCoro::Task<CacheOutcome> loading = m_catalog.load(true);
    const CacheOutcome outcome = co_await std::move(loading);
    switch (outcome) {
    case CacheOutcome::Closed:
    case CacheOutcome::Unreadable:
        // The entries are not loaded either; the next refresh tries again.
        co_return false;
    case CacheOutcome::Failed:
        // No catalogue: the cards show the codes.
        m_typeNames.clear();
        Q_EMIT changed();
        co_return true;
    // Any other outcome keeps the names as the catalogue callback last set them.
    default:
        co_return true;
    }
}

QCoro::Task<> MyServicesState::initMyServices() {
    const QPointer<MyServicesState> self = this;
    QCoro::Task<bool> names = loadMyServiceTypeNames();
    // The state can be destroyed while this waits, and `self` catches that.
    const bool loaded = co_await std::move(names);
    // Without names the first load leaves the spinner.
    if (!loaded || !self)
        co_return;
    QCoro::Task<> loading = loadMyServices(true);
    co_await std::move(loading);
}

QCoro::Task<> MyServicesState::refreshMyServices() {
    const QPointer<MyServicesState> self = this;
    QCoro::Task<bool> names = loadMyServiceTypeNames();
    const bool loaded = co_await std::move(names);
    if (!loaded || !self)
        co_return;
    // The spinner shows only while no entries are listed; otherwise the current cards stay visible
    // during the fetch.
    const bool withSpinner = m_entries.isEmpty();
    QCoro::Task<> loading = loadMyServices(withSpinner);
    co_await std::move(loading);
}

QCoro::Task<> MyServicesState::loadMyServices(bool withSpinner) {
    const QPointer<MyServicesState> self = this;
    if (withSpinner) {
        // The flag and its changed() come before the fetch, so the screen switches to the spinner
        // at once.
        m_loading = true;
        Q_EMIT changed();
    }
    try {
        QCoro::Task<QList<ServiceEntry>> fetching = m_source.fetchEntries();
        QList<ServiceEntry> entries = co_await std::move(fetching);
        // The state may have been destroyed during the await; then nothing is touched.
        if (!self)
            co_return;
        m_entries = std::move(entries);
        Q_EMIT changed();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        Q_EMIT message(QStringLiteral("Fehler beim Laden: ") + errorText(error));
    }
    // The spinner ends after both success and failure, unless the state is gone.
    if (withSpinner && self) {
        m_loading = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> MyServicesState::onServicesPushMessage(QMap<QString, QString> data) {
    if (!asksForServicesReload(data))
        co_return;
    QCoro::Task<> reloading = reloadMyServicesThrottled();
    co_await std::move(reloading);
}

QCoro::Task<> MyServicesState::reloadMyServicesThrottled() {
    // The throttle is asked before fetching; a refused message returns silently without a fetch.
    if (!m_throttle.tryStart(m_clock()))
        co_return;
    const QPointer<MyServicesState> self = this;
    try {
        QCoro::Task<QList<ServiceEntry>> fetching = m_source.fetchEntries();
        QList<ServiceEntry> entries = co_await std::move(fetching);
        if (!self)
            co_return;
        // On success the entries are replaced without the spinner.
        m_entries = std::move(entries);
        Q_EMIT changed();
    } catch (const std::exception &) {
        // A push reload fails silently; the window still counts from its start.
    }
}

} // namespace quorvel::app
