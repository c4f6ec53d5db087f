#include "app/employee/my_services/my_services_state.h"

#include "app/core/api/api_service.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/model/errors.h"
#include "app/core/platform/push_messaging.h"
#include "app/employee/my_services/my_services_log.h"

#include <exception>

namespace quorvel::app {

namespace {

// The list reads the catalogue in the form it caches.
QCoro::Task<QCborValue> catalogCopy(QCoro::Task<ServiceCatalogData> fetching) {
    const ServiceCatalogData catalog = co_await std::move(fetching);
    co_return catalog.copy();
}

} // namespace

MyServicesSource MyServicesSource::backend(ApiService &api) {
    MyServicesSource source;
    source.fetchEntries = [&api]() {
        return api.fetchMyServices();
    };
    source.loadCatalog = []() {
        return OfflineCache().loadServiceCatalogCache();
    };
    source.fetchCatalog = [&api]() {
        return catalogCopy(api.fetchServiceCatalog());
    };
    source.saveCatalog = [](QCborValue catalog) {
        return OfflineCache().saveServiceCatalogCache(std::move(catalog));
    };
    return source;
}

MyServicesState::MyServicesState(MyServicesSource source, std::function<QDateTime()> clock,
                                 PushMessaging *push, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_clock(std::move(clock))
    , m_push(push) {
    if (!m_push)
        return;
    m_push->setParent(this);
    connect(m_push, &PushMessaging::foregroundMessage, this,
            [this](const QMap<QString, QString> &data) { onServicesPushMessage(data); });
}

MyServicesState::~MyServicesState() {
    close();
}

QString MyServicesState::serviceTypeName(const QString &code) const {
    return app::serviceTypeName(m_typeNames, code);
}

void MyServicesState::open() {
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

QCoro::Task<bool> MyServicesState::typeNamesLoaded() {
    try {
        QCoro::Task<> names = loadMyServiceTypeNames();
        co_await std::move(names);
    } catch (const std::exception &error) {
        // The entries are not loaded either; the next refresh tries again.
        qCDebug(lcMyServices).noquote()
            << QStringLiteral("Fehler beim Laden der Servicearten: ") + errorText(error);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> MyServicesState::initMyServices() {
    const QPointer<MyServicesState> self = this;
    QCoro::Task<bool> names = typeNamesLoaded();
    const bool loaded = co_await std::move(names);
    // Without names the first load leaves the spinner.
    if (!loaded || !self)
        co_return;
    QCoro::Task<> loading = loadMyServices(true);
    co_await std::move(loading);
}

QCoro::Task<> MyServicesState::refreshMyServices() {
    const QPointer<MyServicesState> self = this;
    QCoro::Task<bool> names = typeNamesLoaded();
    const bool loaded = co_await std::move(names);
    if (!loaded || !self)
        co_return;
    const bool withSpinner = m_entries.isEmpty();
    QCoro::Task<> loading = loadMyServices(withSpinner);
    co_await std::move(loading);
}

QCoro::Task<> MyServicesState::loadMyServices(bool withSpinner) {
    const QPointer<MyServicesState> self = this;
    if (withSpinner) {
        m_loading = true;
        Q_EMIT changed();
    }
    try {
        QCoro::Task<QList<ServiceEntry>> fetching = m_source.fetchEntries();
        QList<ServiceEntry> entries = co_await std::move(fetching);
        if (!self)
            co_return;
        m_entries = std::move(entries);
        Q_EMIT changed();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        Q_EMIT message(QStringLiteral("Fehler beim Laden: ") + errorText(error));
    }
    if (withSpinner && self) {
        m_loading = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> MyServicesState::loadMyServiceTypeNames() {
    const QPointer<MyServicesState> self = this;
    // A failed read of the store fails the whole step; only a missing
    // catalogue is fetched (a cached one is used as it is).
    QCoro::Task<std::optional<QCborValue>> reading = m_source.loadCatalog();
    std::optional<QCborValue> catalog = co_await std::move(reading);
    if (!self)
        co_return;
    if (!catalog) {
        try {
            QCoro::Task<QCborValue> fetching = m_source.fetchCatalog();
            QCborValue fetched = co_await std::move(fetching);
            if (!self)
                co_return;
            QCoro::Task<> saving = m_source.saveCatalog(fetched);
            co_await std::move(saving);
            catalog = std::move(fetched);
        } catch (const std::exception &) {
            // No catalogue: the cards show the codes.
            catalog.reset();
        }
    }
    if (!self)
        co_return;
    m_typeNames = serviceTypeNamesFromCatalog(catalog);
    Q_EMIT changed();
}

QCoro::Task<> MyServicesState::onServicesPushMessage(QMap<QString, QString> data) {
    if (!asksForServicesReload(data))
        co_return;
    QCoro::Task<> reloading = reloadMyServicesThrottled();
    co_await std::move(reloading);
}

QCoro::Task<> MyServicesState::reloadMyServicesThrottled() {
    if (!m_throttle.tryStart(m_clock()))
        co_return;
    const QPointer<MyServicesState> self = this;
    try {
        QCoro::Task<QList<ServiceEntry>> fetching = m_source.fetchEntries();
        QList<ServiceEntry> entries = co_await std::move(fetching);
        if (!self)
            co_return;
        m_entries = std::move(entries);
        Q_EMIT changed();
    } catch (const std::exception &) {
        // A push reload fails silently; the window still counts from its start.
    }
}

} // namespace quorvel::app
