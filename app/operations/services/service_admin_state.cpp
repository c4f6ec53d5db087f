#include "app/operations/services/service_admin_state.h"

#include "app/core/model/errors.h"
#include "app/core/vocabulary/account_text.h"
#include "app/operations/services/service_admin_log.h"

#include <QPointer>

#include <algorithm>
#include <numeric>

#include <exception>

namespace quorvel::app::services {

namespace {

ServiceCatalogNames namesOf(const ServiceCatalogData &catalog) {
    return ServiceCatalogNames{catalog, catalog.typeNames()};
}

// The names only label the tiles: a copy that cannot be read, or is no
// catalogue object, counts as none, so the catalogue is fetched again and
// its copy replaced instead of failing every load until the next sign-out.
QCoro::Task<std::optional<ServiceCatalogNames>>
readCopy(std::function<QCoro::Task<std::optional<ServiceCatalogData>>()> load) {
    std::optional<ServiceCatalogData> stored;
    try {
        QCoro::Task<std::optional<ServiceCatalogData>> reading = load();
        stored = co_await std::move(reading);
    } catch (const std::exception &error) {
        qCWarning(lcServiceAdmin).noquote() << QString(u"Katalogkopie unlesbar: " + errorText(error));
        co_return std::nullopt;
    }
    if (!stored)
        co_return std::nullopt;
    co_return namesOf(*stored);
}

QCoro::Task<ServiceCatalogNames> fetchNames(std::function<QCoro::Task<ServiceCatalogData>()> fetch) {
    QCoro::Task<ServiceCatalogData> fetching = fetch();
    const ServiceCatalogData fetched = co_await std::move(fetching);
    co_return namesOf(fetched);
}

QCoro::Task<> writeCopy(std::function<QCoro::Task<>(ServiceCatalogData)> save, ServiceCatalogNames catalog) {
    QCoro::Task<> saving = save(catalog.received);
    co_await std::move(saving);
}

CachedSource<ServiceCatalogNames> catalogSource(const ServiceAdminServices &services) {
    CachedSource<ServiceCatalogNames> source;
    source.readCopy = [load = services.loadCatalog]() {
        return readCopy(load);
    };
    source.fetch =
        alwaysShown<ServiceCatalogNames>([fetch = services.fetchCatalog]() { return fetchNames(fetch); });
    source.writeCopy = [save = services.saveCatalog](ServiceCatalogNames catalog) {
        return writeCopy(save, std::move(catalog));
    };
    return source;
}

CacheLog catalogLog() {
    CacheLog log;
    log.category = &lcServiceAdmin;
    // No message on the page: without a catalogue the tiles show the codes.
    log.failedFetch = {QStringLiteral("Servicekatalog nicht geladen: ")};
    return log;
}

} // namespace

ServiceAdminState::ServiceAdminState(ServiceAdminServices services, Clock clock, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_clock(std::move(clock))
    , m_catalog(
          catalogSource(m_services),
          [this](const ServiceCatalogNames &catalog, CacheOrigin) {
              ++m_catalogShows;
              m_typeNames = catalog.names;
              Q_EMIT changed();
          },
          catalogLog()) {
    setServiceMonth(m_clock(), false);
}

ServiceAdminState::~ServiceAdminState() = default;

void ServiceAdminState::start() {
    setServiceMonth(m_clock(), true);
    QCoro::Task<> loading = loadServiceAdminData();
}

QDateTime ServiceAdminState::monthStart() const {
    return QDateTime::fromMSecsSinceEpoch(m_filters.monthStart);
}

QDateTime ServiceAdminState::monthEnd() const {
    return QDateTime::fromMSecsSinceEpoch(m_filters.monthEnd);
}

QCoro::Task<> ServiceAdminState::loadServiceTypeNames() {
    const QPointer<ServiceAdminState> self = this;
    const quint64 shownBefore = m_catalogShows;
    // A readable copy is used as it is; only a missing one is fetched.
    QCoro::Task<CacheOutcome> loading = m_catalog.load(true);
    const CacheOutcome outcome = co_await std::move(loading);
    if (!self)
        co_return;
    if (outcome == CacheOutcome::Failed && m_catalogShows == shownBefore) {
        // Neither copy nor backend: the raw codes.
        m_typeNames.clear();
        Q_EMIT changed();
    }
}

QCoro::Task<> ServiceAdminState::loadServiceAdminData() {
    const QPointer<ServiceAdminState> self = this;
    const quint64 serial = ++m_loadSerial;
    m_loading = true;
    Q_EMIT changed();

    QCoro::Task<> names = loadServiceTypeNames();
    co_await std::move(names);
    if (!self)
        co_return;

    std::optional<QString> failure;
    try {
        // Both requests run side by side.
        QCoro::Task<QList<ServiceEntry>> servicesLoading = m_services.fetchServices();
        QCoro::Task<QList<Account>> accountsLoading = m_services.fetchAccounts();
        QList<ServiceEntry> entries = co_await std::move(servicesLoading);
        QList<Account> accounts = co_await std::move(accountsLoading);
        if (!self)
            co_return;
        if (serial == m_loadSerial)
            applyLoaded(std::move(entries), std::move(accounts));
    } catch (const std::exception &error) {
        const QString message = QStringLiteral("Ladefehler: ") + errorText(error);
        qCWarning(lcServiceAdmin).noquote() << message;
        if (!self)
            co_return;
        failure = message;
    }
    // A newer load is running: it ends the loading state.
    if (serial != m_loadSerial)
        co_return;
    m_loading = false;
    if (failure)
        Q_EMIT loadFailed(*failure);
    Q_EMIT changed();
}

void ServiceAdminState::applyLoaded(QList<ServiceEntry> entries, QList<Account> accounts) {
    m_entries = std::move(entries);
    m_accounts = accountsById(accounts);
    buildIndex();
    applyServiceFilters();
}

void ServiceAdminState::buildIndex() {
    m_keys.clear();
    m_keys.reserve(m_entries.size());
    m_technicianTexts.clear();
    m_technicianNames.clear();
    m_technicianIds.clear();
    QHash<QString, int> technicians;
    for (const ServiceEntry &entry : std::as_const(m_entries)) {
        auto it = technicians.constFind(entry.accountId);
        if (it == technicians.cend()) {
            const auto account = m_accounts.constFind(entry.accountId);
            const Account *known = account != m_accounts.cend() ? &*account : nullptr;
            m_technicianTexts.append(technicianSearchText(known));
            m_technicianNames.append(known ? accountFullName(*known) : kSystemName.toString());
            m_technicianIds.append(entry.accountId);
            it = technicians.insert(entry.accountId, int(m_technicianIds.size() - 1));
        }
        EntryKey key;
        key.created = entry.created.toMSecsSinceEpoch();
        key.technician = *it;
        key.status = serviceStatusKey(entry.status);
        key.taskId = entry.taskId.toLower();
        key.serial = entry.serial.toLower();
        m_keys.append(std::move(key));
    }
    m_byCreated.resize(std::size_t(m_keys.size()));
    std::iota(m_byCreated.begin(), m_byCreated.end(), qsizetype(0));
    std::stable_sort(m_byCreated.begin(), m_byCreated.end(), [this](qsizetype a, qsizetype b) {
        return m_keys.at(a).created < m_keys.at(b).created;
    });
}

void ServiceAdminState::applyServiceFilters() {
    // Not trimmed: blanks typed are part of the query.
    const QString query = m_filters.search.toLower();
    const bool searching = !query.isEmpty();
    const std::optional<ServiceStatusKey> status =
        m_filters.status ? std::optional(serviceStatusKey(*m_filters.status)) : std::nullopt;

    // The month is one range of the entries ordered by created.
    const auto createdOf = [this](qsizetype i) {
        return m_keys.at(i).created;
    };
    const auto first = std::lower_bound(m_byCreated.cbegin(), m_byCreated.cend(), m_filters.monthStart,
                                        [&](qsizetype i, qint64 ms) { return createdOf(i) < ms; });
    const auto last = std::upper_bound(first, m_byCreated.cend(), m_filters.monthEnd,
                                       [&](qint64 ms, qsizetype i) { return ms < createdOf(i); });
    // A technician's text is searched once, not once per entry.
    std::vector<char> technicianMatches;
    if (searching) {
        technicianMatches.reserve(std::size_t(m_technicianTexts.size()));
        for (const QString &text : std::as_const(m_technicianTexts))
            technicianMatches.push_back(text.contains(query) ? 1 : 0);
    }
    m_passing.clear();
    for (auto it = first; it != last; ++it) {
        const EntryKey &key = m_keys.at(*it);
        if (status && key.status != *status)
            continue;
        if (searching && !technicianMatches[std::size_t(key.technician)] && !key.taskId.contains(query) &&
            !key.serial.contains(query))
            continue;
        m_passing.push_back(*it);
    }
    std::sort(m_passing.begin(), m_passing.end()); // server order
    m_filteredBuilt = false;
    buildGroups();
    ++m_generation;
    Q_EMIT changed();
}

const QList<ServiceEntry> &ServiceAdminState::filtered() const {
    if (!m_filteredBuilt) {
        m_filtered.clear();
        m_filtered.reserve(qsizetype(m_passing.size()));
        for (const qsizetype i : m_passing)
            m_filtered.append(m_entries.at(i));
        m_filteredBuilt = true;
    }
    return m_filtered;
}

void ServiceAdminState::buildGroups() {
    // The same result as groupServicesByTechnician over the filtered list,
    // from the index: buckets by technician in order of first appearance.
    std::vector<int> slotOf(std::size_t(m_technicianIds.size()), -1);
    std::vector<std::vector<qsizetype>> buckets;
    for (const qsizetype i : m_passing) {
        int &slot = slotOf[std::size_t(m_keys.at(i).technician)];
        if (slot < 0) {
            slot = int(buckets.size());
            buckets.emplace_back();
        }
        buckets[std::size_t(slot)].push_back(i);
    }
    QList<TechnicianServiceGroup> groups;
    groups.reserve(qsizetype(buckets.size()));
    for (std::vector<qsizetype> &bucket : buckets) {
        std::stable_sort(bucket.begin(), bucket.end(), [this](qsizetype a, qsizetype b) {
            return m_keys.at(a).created > m_keys.at(b).created;
        });
        TechnicianServiceGroup group;
        const int technician = m_keys.at(bucket.front()).technician;
        group.accountId = m_technicianIds.at(technician);
        group.name = m_technicianNames.at(technician);
        group.entries.reserve(qsizetype(bucket.size()));
        for (const qsizetype i : bucket)
            group.entries.append(m_entries.at(i));
        summarise(group);
        groups.append(std::move(group));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const TechnicianServiceGroup &a, const TechnicianServiceGroup &b) {
                         return QStringView(a.name).compare(QStringView(b.name), Qt::CaseSensitive) < 0;
                     });
    m_groups = std::move(groups);
}

void ServiceAdminState::setSearch(const QString &text) {
    if (text == m_filters.search)
        return;
    m_filters.search = text;
    applyServiceFilters();
}

void ServiceAdminState::tapStatusChip(const QString &key) {
    if (m_filters.status == key)
        m_filters.status.reset();
    else
        m_filters.status = key;
    applyServiceFilters();
}

void ServiceAdminState::setServiceMonth(const QDateTime &month, bool apply) {
    const MonthRange range = monthRangeOf(month);
    m_filters.monthStart = range.start.toMSecsSinceEpoch();
    m_filters.monthEnd = range.end.toMSecsSinceEpoch();
    if (apply)
        applyServiceFilters();
}

void ServiceAdminState::chooseMonth(const QDateTime &month) {
    setServiceMonth(month, true);
}

void ServiceAdminState::resetServiceFilters() {
    m_filters.status.reset();
    m_filters.search.clear();
    setServiceMonth(m_clock(), false);
    Q_EMIT searchReset();
    applyServiceFilters();
}

} // namespace quorvel::app::services
