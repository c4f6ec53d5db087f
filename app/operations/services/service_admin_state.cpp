#include "app/operations/services/service_admin_state.h"

#include "app/core/api/joined_calls.h"
#include "app/core/model/errors.h"
#include "app/core/vocabulary/account_text.h"
#include "app/operations/services/service_admin_log.h"

#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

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
          catalogLog())
    , m_load(QStringLiteral("Ladefehler: ")) {
    // Failures are logged as they come, older loads' too.
    m_load.setLogsFailures(false);
    connect(&m_load, &admin::ListLoadSequence::loadingChanged, this, &ServiceAdminState::changed);
    connect(&m_load, &admin::ListLoadSequence::failed, this, &ServiceAdminState::loadFailed);
    setServiceMonth(m_clock(), false);
}

ServiceAdminState::~ServiceAdminState() = default;

void ServiceAdminState::start() {
    setServiceMonth(m_clock(), true);
    QCoro::Task<> loading = loadServiceAdminData();
}

QDateTime ServiceAdminState::monthStart() const {
    return m_month.start;
}

QDateTime ServiceAdminState::monthEnd() const {
    return m_month.end;
}

QList<QDateTime> ServiceAdminState::monthChoices() const {
    // Converting twelve local days on every redraw would cost more than the
    // redraw: the list is made again only once the clock leaves its month.
    const QDateTime now = m_clock();
    const qint64 ms = now.toMSecsSinceEpoch();
    if (ms < m_choicesFrom || ms > m_choicesUntil) {
        m_choices = lastTwelveMonths(now);
        const MonthRange current = monthRangeOf(now);
        m_choicesFrom = current.start.toMSecsSinceEpoch();
        m_choicesUntil = current.end.toMSecsSinceEpoch();
    }
    return m_choices;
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

namespace {

// A load of more entries builds the keys of the shown month first.
constexpr qsizetype kMonthFirstAbove = 50'000;

// Both lists are fetched side by side; a failure is logged whatever load it
// belongs to, and the index is built on the thread pool from the values.
QCoro::Task<ServiceIndex> fetchServiceIndex(ServiceAdminServices services, ServiceIndexSpan month) {
    QCoro::Task<QList<ServiceEntry>> entriesCall = services.fetchServices();
    QCoro::Task<QList<Account>> accountsCall = services.fetchAccounts();
    QList<ServiceEntry> entries;
    QList<Account> accounts;
    std::exception_ptr failure;
    QCoro::Task<> joinEntries = awaitJoined(std::move(entriesCall), entries, failure);
    co_await std::move(joinEntries);
    QCoro::Task<> joinAccounts = awaitJoined(std::move(accountsCall), accounts, failure);
    co_await std::move(joinAccounts);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &error) {
            qCWarning(lcServiceAdmin).noquote() << QString(QStringLiteral("Ladefehler: ") + errorText(error));
            throw;
        }
    }
    const std::optional<ServiceIndexSpan> only =
        entries.size() > kMonthFirstAbove ? std::optional(month) : std::nullopt;
    QFuture<ServiceIndex> building =
        QtConcurrent::run(&buildServiceIndex, std::move(entries), accountsById(accounts), only);
    ServiceIndex index = co_await building;
    co_return index;
}

// The position of a text's storage stands for the text while the list that
// holds it lives: the reader shares repeated texts, so most are found by it.
template <typename V> class SharedTextMemo {
public:
    template <typename Make> const V &value(const QString &text, Make make) {
        const auto it = m_byStorage.constFind(text.constData());
        if (it != m_byStorage.cend())
            return *it;
        auto known = m_byText.constFind(text);
        if (known == m_byText.cend())
            known = m_byText.insert(text, make(text));
        return *m_byStorage.insert(text.constData(), *known);
    }

private:
    QHash<const void *, V> m_byStorage;
    QHash<QString, V> m_byText;
};

} // namespace

ServiceIndex buildServiceIndex(QList<ServiceEntry> entries, AccountsById accounts,
                               std::optional<ServiceIndexSpan> only) {
    ServiceIndex index;
    index.entries = std::move(entries);
    index.accounts = std::move(accounts);
    index.covers = only;
    const QList<ServiceEntry> &all = index.entries;
    // Keys made in the list's order, then placed newest first through a
    // sort of (instant, position) pairs, which moves far less than keys.
    std::vector<ServiceIndex::Key> made;
    std::vector<std::pair<qint64, qint32>> order;
    made.reserve(std::size_t(all.size()));
    order.reserve(std::size_t(all.size()));
    SharedTextMemo<qint32> technicians;
    SharedTextMemo<ServiceStatusKey> statuses;
    qsizetype textLength = 0;
    for (qint32 i = 0; i < qint32(all.size()); ++i) {
        const ServiceEntry &entry = all.at(i);
        const qint64 created = entry.created.toMSecsSinceEpoch();
        if (only && (created < only->from || created > only->to))
            continue;
        ServiceIndex::Key &key = made.emplace_back();
        key.created = created;
        key.entry = i;
        key.technician = technicians.value(entry.accountId, [&index](const QString &id) {
            const auto account = index.accounts.constFind(id);
            const Account *known = account != index.accounts.cend() ? &*account : nullptr;
            index.technicianTexts.append(technicianSearchText(known));
            index.technicianNames.append(known ? accountFullName(*known) : kSystemName.toString());
            index.technicianIds.append(id);
            return qint32(index.technicianIds.size() - 1);
        });
        key.status =
            statuses.value(entry.status, [](const QString &status) { return serviceStatusKey(status); });
        key.hasAmount = entry.amount.has_value();
        key.amount = entry.amount.value_or(0);
        order.emplace_back(key.created, qint32(made.size() - 1));
        textLength += entry.taskId.size() + entry.serial.size();
    }
    std::sort(order.begin(), order.end(),
              [](const std::pair<qint64, qint32> &a, const std::pair<qint64, qint32> &b) {
                  return a.first != b.first ? a.first > b.first : a.second < b.second;
              });
    index.keys.reserve(made.size());
    for (const std::pair<qint64, qint32> &place : order)
        index.keys.push_back(made[std::size_t(place.second)]);
    made = {};
    index.folded.reserve(textLength);
    // The texts in the keys' order, so a month's texts are one run of them.
    for (ServiceIndex::Key &key : index.keys) {
        const ServiceEntry &entry = all.at(key.entry);
        key.textStart = qint32(index.folded.size());
        key.taskLength = qint32(entry.taskId.size());
        key.serialLength = qint32(entry.serial.size());
        index.folded += entry.taskId;
        index.folded += entry.serial;
    }
    // Lower-cased in one go, unless a fold changes a length (a dotted
    // capital I): then text by text.
    QString folded = index.folded.toLower();
    if (folded.size() == index.folded.size()) {
        index.folded = std::move(folded);
    } else {
        index.folded.clear();
        for (ServiceIndex::Key &key : index.keys) {
            const ServiceEntry &entry = all.at(key.entry);
            const QString task = entry.taskId.toLower();
            const QString serial = entry.serial.toLower();
            key.textStart = qint32(index.folded.size());
            key.taskLength = qint32(task.size());
            key.serialLength = qint32(serial.size());
            index.folded += task;
            index.folded += serial;
        }
    }
    return index;
}

namespace {

// Which keys of [first, last) have the query in their task id or serial:
// one search through the run of their texts, each hit filed under its key.
std::vector<char> textMatches(const ServiceIndex &index, qsizetype first, qsizetype last, QStringView query) {
    std::vector<char> matches(std::size_t(last - first), 0);
    if (first >= last)
        return matches;
    const auto keyAt = [&](qsizetype k) -> const ServiceIndex::Key & {
        return index.keys[std::size_t(k)];
    };
    const qsizetype from = keyAt(first).textStart;
    const ServiceIndex::Key &end = keyAt(last - 1);
    const qsizetype until = end.textStart + end.taskLength + end.serialLength;
    const QStringView run = QStringView(index.folded).sliced(from, until - from);
    qsizetype k = first;
    for (qsizetype hit = run.indexOf(query); hit >= 0; hit = run.indexOf(query, hit + 1)) {
        const qsizetype at = from + hit;
        while (k + 1 < last && keyAt(k + 1).textStart <= at)
            ++k;
        const ServiceIndex::Key &key = keyAt(k);
        const qsizetype serialStart = key.textStart + key.taskLength;
        const qsizetype serialEnd = serialStart + key.serialLength;
        // A hit across the border of two texts counts for neither.
        if (at + query.size() <= serialStart || (at >= serialStart && at + query.size() <= serialEnd))
            matches[std::size_t(k - first)] = 1;
    }
    return matches;
}

} // namespace

QCoro::Task<std::optional<ServiceIndex>> ServiceAdminState::fetchIndex() {
    const QPointer<ServiceAdminState> self = this;
    ServiceAdminServices services = m_services;
    QCoro::Task<> names = loadServiceTypeNames();
    co_await std::move(names);
    if (!self)
        co_return std::nullopt;
    // The month shown when the entries arrive; a later choice finds its keys itself.
    const ServiceIndexSpan month{m_filters.monthStart, m_filters.monthEnd};
    QCoro::Task<ServiceIndex> indexing = fetchServiceIndex(std::move(services), month);
    std::optional<ServiceIndex> index = co_await std::move(indexing);
    co_return index;
}

QCoro::Task<> ServiceAdminState::loadServiceAdminData() {
    // The page redraws at every start, also one while loading already.
    if (m_load.isLoading())
        Q_EMIT changed();
    return m_load.loadValue<std::optional<ServiceIndex>>([this]() { return fetchIndex(); },
                                                         [this](std::optional<ServiceIndex> index) {
                                                             if (index)
                                                                 applyLoaded(std::move(*index));
                                                         });
}

void ServiceAdminState::applyLoaded(ServiceIndex index) {
    m_index = std::move(index);
    m_applied.reset();
    const quint64 serial = ++m_indexSerial;
    applyServiceFilters();
    if (m_index.covers)
        QCoro::Task<> completing = completeIndex(serial);
}

QCoro::Task<> ServiceAdminState::completeIndex(quint64 serial) {
    const QPointer<ServiceAdminState> self = this;
    try {
        QFuture<ServiceIndex> building = QtConcurrent::run(
            &buildServiceIndex, m_index.entries, m_index.accounts, std::optional<ServiceIndexSpan>());
        ServiceIndex all = co_await building;
        // A newer load brings its own keys.
        if (!self || serial != m_indexSerial)
            co_return;
        m_index = std::move(all);
        // The same entries pass as before, now as keys of every month: the
        // cards name entries, so they and the page stay as they are.
        if (m_applied)
            m_passing = passingKeys(*m_applied, nullptr);
    } catch (const std::exception &error) {
        // The month's keys stay; a later month finds its own.
        qCWarning(lcServiceAdmin).noquote()
            << QString(QStringLiteral("Index unvollständig: ") + QString::fromLocal8Bit(error.what()));
    }
}

void ServiceAdminState::applyServiceFilters() {
    // Not trimmed: blanks typed are part of the query.
    Applied now;
    now.query = m_filters.search.toLower();
    now.status = m_filters.status ? std::optional(serviceStatusKey(*m_filters.status)) : std::nullopt;
    now.monthStart = m_filters.monthStart;
    now.monthEnd = m_filters.monthEnd;
    // Until the keys of all months are there, another month makes its own.
    const std::optional<ServiceIndexSpan> &covers = m_index.covers;
    if (covers && (now.monthStart < covers->from || now.monthEnd > covers->to)) {
        m_index = buildServiceIndex(m_index.entries, m_index.accounts,
                                    ServiceIndexSpan{now.monthStart, now.monthEnd});
        m_applied.reset();
    }
    // Whatever matches an extended query matched the previous one.
    const bool narrowing = m_applied && m_applied->status == now.status &&
                           m_applied->monthStart == now.monthStart && m_applied->monthEnd == now.monthEnd &&
                           now.query.contains(m_applied->query);
    std::vector<qint32> passing = passingKeys(now, narrowing ? &m_passing : nullptr);
    m_passing = std::move(passing);
    m_applied = std::move(now);
    m_filteredBuilt = false;
    m_groupsBuilt = false;
    buildCards();
    ++m_generation;
    Q_EMIT changed();
}

std::vector<qint32> ServiceAdminState::passingKeys(const Applied &now,
                                                   const std::vector<qint32> *previous) const {
    const QStringView query(now.query);
    const bool searching = !query.isEmpty();
    const std::vector<ServiceIndex::Key> &keys = m_index.keys;

    // A technician's text is searched once, not once per entry.
    std::vector<char> technicianMatches;
    if (searching) {
        technicianMatches.reserve(std::size_t(m_index.technicianTexts.size()));
        for (const QString &text : std::as_const(m_index.technicianTexts))
            technicianMatches.push_back(text.contains(query) ? 1 : 0);
    }
    // The month is one run of the keys, newest first.
    const auto monthFirst = std::partition_point(
        keys.cbegin(), keys.cend(), [&](const ServiceIndex::Key &key) { return key.created > now.monthEnd; });
    const auto monthLast = std::partition_point(
        monthFirst, keys.cend(), [&](const ServiceIndex::Key &key) { return key.created >= now.monthStart; });
    const qsizetype first = monthFirst - keys.cbegin();
    const qsizetype last = monthLast - keys.cbegin();
    const std::vector<char> texts =
        searching ? textMatches(m_index, first, last, query) : std::vector<char>();
    const auto passes = [&](qsizetype k) {
        const ServiceIndex::Key &key = keys[std::size_t(k)];
        if (now.status && key.status != *now.status)
            return false;
        return !searching || technicianMatches[std::size_t(key.technician)] || texts[std::size_t(k - first)];
    };

    std::vector<qint32> passing;
    if (previous) {
        // The previous matches, of the same month and status.
        passing.reserve(previous->size());
        for (const qint32 k : *previous) {
            if (passes(k))
                passing.push_back(k);
        }
    } else {
        passing.reserve(std::size_t(last - first));
        for (qsizetype k = first; k < last; ++k) {
            if (passes(k))
                passing.push_back(qint32(k));
        }
    }
    return passing;
}

const QList<ServiceEntry> &ServiceAdminState::filtered() const {
    if (!m_filteredBuilt) {
        std::vector<qint32> positions;
        positions.reserve(m_passing.size());
        for (const qint32 k : m_passing)
            positions.push_back(m_index.keys[std::size_t(k)].entry);
        std::sort(positions.begin(), positions.end()); // server order
        m_filtered.clear();
        m_filtered.reserve(qsizetype(positions.size()));
        for (const qint32 i : positions)
            m_filtered.append(m_index.entries.at(i));
        m_filteredBuilt = true;
    }
    return m_filtered;
}

const QList<TechnicianServiceGroup> &ServiceAdminState::groups() const {
    if (!m_groupsBuilt) {
        m_groups.clear();
        m_groups.reserve(m_cards.size());
        for (const TechnicianCard &card : m_cards) {
            TechnicianServiceGroup group;
            group.accountId = card.accountId;
            group.name = card.name;
            group.sums = card.sums;
            group.counts = card.counts;
            group.entries.reserve(card.entries.size());
            for (const qint32 i : card.entries)
                group.entries.append(m_index.entries.at(i));
            m_groups.append(std::move(group));
        }
        m_groupsBuilt = true;
    }
    return m_groups;
}

void ServiceAdminState::buildCards() {
    // The same groups as groupServicesByTechnician over the filtered list:
    // the keys come newest first (server order among equals), so each card's
    // entries come in its order; equal names keep the order in which their
    // technicians first appear in the server's list.
    std::vector<int> slotOf(std::size_t(m_index.technicianIds.size()), -1);
    std::vector<qint32> firstEntry;
    QList<TechnicianCard> cards;
    for (const qint32 k : m_passing) {
        const ServiceIndex::Key &key = m_index.keys[std::size_t(k)];
        int &slot = slotOf[std::size_t(key.technician)];
        if (slot < 0) {
            slot = int(cards.size());
            TechnicianCard card;
            card.accountId = m_index.technicianIds.at(key.technician);
            card.name = m_index.technicianNames.at(key.technician);
            cards.append(std::move(card));
            firstEntry.push_back(key.entry);
        }
        TechnicianCard &card = cards[slot];
        firstEntry[std::size_t(slot)] = std::min(firstEntry[std::size_t(slot)], key.entry);
        card.entries.append(key.entry);
        if (key.hasAmount)
            card.sums.hasAmount = true;
        ++card.counts.total;
        switch (key.status) {
        case ServiceStatusKey::Approved:
            card.sums.approved += key.amount;
            ++card.counts.approved;
            break;
        case ServiceStatusKey::Pending:
            card.sums.pending += key.amount;
            ++card.counts.pending;
            break;
        case ServiceStatusKey::Rejected:
            card.sums.rejected += key.amount;
            ++card.counts.rejected;
            break;
        case ServiceStatusKey::Other:
            break;
        }
    }
    std::vector<int> order(std::size_t(cards.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int byName =
            QStringView(cards.at(a).name).compare(QStringView(cards.at(b).name), Qt::CaseSensitive);
        return byName != 0 ? byName < 0 : firstEntry[std::size_t(a)] < firstEntry[std::size_t(b)];
    });
    m_cards.clear();
    m_cards.reserve(cards.size());
    for (const int slot : order)
        m_cards.append(std::move(cards[slot]));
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
    m_month = range;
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
