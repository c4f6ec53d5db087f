#include "app/employee/dashboard/dashboard_state.h"

#include "app/core/api/api_service.h"
#include "app/core/api/dashboard_reads.h"
#include "app/core/api/http_error.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/model/errors.h"
#include "app/employee/dashboard/dashboard_log.h"

#include <QPointer>
#include <QVariant>

#include <exception>

namespace quorvel::app {

namespace {

// POST /services; an answer that refuses the entry for good becomes
// EntryRefused with the backend's message, so that it leaves the queue.
QCoro::Task<> sendQueuedEntry(ApiService &api, QueuedServiceEntry entry) {
    std::optional<QString> refusal;
    try {
        QCoro::Task<> creating = api.createServiceEntry(std::move(entry));
        co_await std::move(creating);
    } catch (const std::exception &error) {
        if (writeFailureOf(error) != WriteFailure::Refused)
            throw;
        refusal = backendMessage(error);
    }
    if (refusal)
        throw EntryRefused(*refusal);
}

SendServiceEntry sendingOn(ApiService &api) {
    return [&api](QueuedServiceEntry entry) {
        return sendQueuedEntry(api, std::move(entry));
    };
}

// Reading a value is part of its load: a copy that cannot be read counts as
// no copy, an answer that cannot be read as a failed request. No answer (none)
// changes nothing and stores nothing.
CachedSource<DashboardCompany> companySource(ApiService &api) {
    CachedSource<DashboardCompany> source;
    source.readCopy = copyReader<DashboardCompany, QCborMap>(&OfflineCache::loadCompanySettingsCache,
                                                             &dashboardCompanyFromJson);
    source.fetch = alwaysShown<DashboardCompany>([&api]() { return readDashboardCompany(api); });
    source.writeCopy = copyWriter<DashboardCompany, QCborMap>(
        &OfflineCache::saveCompanySettingsCache, [](const DashboardCompany &c) { return c.copy; });
    return source;
}

CachedSource<DashboardFigures> figuresSource(ApiService &api) {
    CachedSource<DashboardFigures> source;
    source.readCopy =
        copyReader<DashboardFigures, QCborMap>(&OfflineCache::loadDashboardCache, &dashboardFiguresFromJson);
    source.fetch = [&api]() {
        return readDashboardFigures(api);
    };
    source.writeCopy = copyWriter<DashboardFigures, QCborMap>(
        &OfflineCache::saveDashboardCache, [](const DashboardFigures &f) { return f.copy; });
    return source;
}

CachedSource<DashboardRanking> rankingSource(ApiService &api) {
    CachedSource<DashboardRanking> source;
    source.readCopy =
        copyReader<DashboardRanking, QCborArray>(&OfflineCache::loadRankCache, &dashboardRankingFromJson);
    source.fetch = [&api]() {
        return readDashboardRanking(api);
    };
    source.writeCopy = copyWriter<DashboardRanking, QByteArray>(
        &OfflineCache::saveRankCache, [](const DashboardRanking &r) { return r.copy.text(); });
    return source;
}

// An unreadable copy is a warning; of the requests only /dashboard logs its failure.
CacheLog dashboardLog(const char *key, const QString &failedFetch = QString()) {
    CacheLog log;
    log.category = &lcDashboard;
    log.unreadableCopy = {u"Kopie nicht lesbar (" % QLatin1String(key) % u"): ", QtWarningMsg};
    log.failedFetch = {failedFetch, QtDebugMsg};
    return log;
}

} // namespace

DashboardState::DashboardState(ApiService &api, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_company(
          companySource(api),
          [this](const DashboardCompany &company, CacheOrigin) {
              m_data.flags = company.flags;
              m_data.loading = false;
              redraw();
          },
          dashboardLog("company_settings"))
    , m_figures(
          figuresSource(api),
          [this](const DashboardFigures &figures, CacheOrigin) {
              takeFigures(figures.figures);
              redraw();
          },
          dashboardLog("dashboard_cache", QStringLiteral("Error /dashboard: ")))
    , m_ranking(
          rankingSource(api),
          [this](const DashboardRanking &ranking, CacheOrigin) {
              m_data.ranking = ranking.ranking;
              m_data.rankingLoaded = true;
              redraw();
          },
          dashboardLog("rank_cache"))
    , m_keptAccountId(signedInAccountId()) {
    // An account that becomes known while the dashboard is shown (the first
    // successful fetchMe of a token kept by an older version) brings its
    // waiting entries into the banner.
    m_api.keptAccount().listen(this, [this](const std::optional<Account> &account) {
        const QString id = account ? account->id : QString();
        const bool arrived = !id.isEmpty() && id != m_keptAccountId;
        m_keptAccountId = id;
        if (!arrived || m_fixed)
            return;
        QCoro::Task<> counting = countSyncQueueQuietly();
        Q_UNUSED(counting) // runs on by itself
    });
}

DashboardState::~DashboardState() = default;

DashboardState *DashboardState::fixed(ApiService &api, const DashboardData &data, QObject *parent) {
    auto *state = new DashboardState(api, parent);
    state->m_data = data;
    state->m_fixed = true;
    state->m_company.close();
    state->m_figures.close();
    state->m_ranking.close();
    return state;
}

QCoro::Task<> DashboardState::initDashboard() {
    if (m_fixed)
        co_return;
    const QPointer<DashboardState> self(this);
    QCoro::Task<> visibility = restoreEarningsVisible();
    co_await std::move(visibility);
    if (!self)
        co_return;

    // Started in this order; they interleave at their awaits.
    QCoro::Task<> flags = restoreCompanyFlags();
    QCoro::Task<> figures = restoreProvision();
    QCoro::Task<> ranking = restoreRanking();
    QCoro::Task<> queue = [](DashboardState *state) -> QCoro::Task<> {
        // An unreadable queue must not keep the dashboard from loading.
        try {
            QCoro::Task<> checking = state->checkSyncQueue();
            co_await std::move(checking);
        } catch (const std::exception &error) {
            qCWarning(lcDashboard).noquote() << u"Warteschlange nicht lesbar: " % errorText(error);
        }
    }(this);
    co_await std::move(flags);
    co_await std::move(figures);
    co_await std::move(ranking);
    co_await std::move(queue);
    if (!self)
        co_return;
    QCoro::Task<> refreshing = refreshCompanyFlags();
    Q_UNUSED(refreshing) // runs on by itself
}

QCoro::Task<> DashboardState::refreshDashboard() {
    if (m_fixed)
        co_return;
    const QPointer<DashboardState> self(this);
    QCoro::Task<> flags = refreshCompanyFlags();
    co_await std::move(flags);
    if (!self)
        co_return;
    try {
        QCoro::Task<> checking = checkSyncQueue();
        co_await std::move(checking);
    } catch (const std::exception &error) {
        qCWarning(lcDashboard).noquote() << u"Warteschlange nicht lesbar: " % errorText(error);
    }
}

QCoro::Task<> DashboardState::toggleEarningsVisible() {
    const QPointer<DashboardState> self(this);
    Q_EMIT feedback(DashboardFeedback::EyeToggled);
    m_data.earningsVisible = !m_data.earningsVisible;
    const bool visible = m_data.earningsVisible;
    redraw();
    if (!self || m_fixed)
        co_return;
    try {
        QCoro::Task<> saving = OfflineCache().saveEarningsVisible(visible);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        qCWarning(lcDashboard).noquote() << u"Sichtbarkeit nicht gespeichert: " % errorText(error);
    }
}

QCoro::Task<> DashboardState::restoreEarningsVisible() {
    const QPointer<DashboardState> self(this);
    bool visible = true;
    try {
        QCoro::Task<bool> loading = OfflineCache().loadEarningsVisible();
        visible = co_await std::move(loading);
    } catch (const std::exception &error) {
        // Unreadable counts as not stored: visible.
        qCWarning(lcDashboard).noquote() << u"Kopie nicht lesbar (earnings_visible): " % errorText(error);
    }
    if (!self)
        co_return;
    m_data.earningsVisible = visible;
    m_data.earningsPending = false;
    redraw();
}

// A copy that cannot be read counts as no copy: the state stays as it is,
// and the backend's answer fills it as on a first start.
QCoro::Task<> DashboardState::restoreCompanyFlags() {
    QCoro::Task<CacheOutcome> restoring = m_company.restore();
    co_await std::move(restoring);
}

QCoro::Task<> DashboardState::restoreProvision() {
    QCoro::Task<CacheOutcome> restoring = m_figures.restore();
    co_await std::move(restoring);
}

QCoro::Task<> DashboardState::restoreRanking() {
    QCoro::Task<CacheOutcome> restoring = m_ranking.restore();
    co_await std::move(restoring);
}

QCoro::Task<> DashboardState::refreshCompanyFlags() {
    if (m_fixed)
        co_return;
    QCoro::Task<CacheOutcome> refreshing = m_company.refresh();
    const CacheOutcome outcome = co_await std::move(refreshing);
    if (outcome == CacheOutcome::Failed) {
        // No message and no log line; the switches stay as they were.
        m_data.loading = false;
        redraw();
        co_return;
    }
    if (outcome != CacheOutcome::Shown)
        co_return;
    // Side by side, not awaited.
    const DashboardReads reads = dashboardReadsFor(m_data.flags);
    if (reads.figures) {
        QCoro::Task<> figures = fetchProvision();
        Q_UNUSED(figures)
    }
    if (reads.ranking) {
        QCoro::Task<> ranking = fetchRanking();
        Q_UNUSED(ranking)
    }
}

QCoro::Task<> DashboardState::fetchProvision() {
    if (m_fixed)
        co_return;
    // A failure is logged; the state keeps its figures and the copy stays.
    QCoro::Task<CacheOutcome> refreshing = m_figures.refresh();
    co_await std::move(refreshing);
}

QCoro::Task<> DashboardState::fetchRanking() {
    if (m_fixed)
        co_return;
    QCoro::Task<CacheOutcome> refreshing = m_ranking.refresh();
    const CacheOutcome outcome = co_await std::move(refreshing);
    if (outcome != CacheOutcome::Failed)
        co_return;
    // The section leaves its progress indicator; the entries stay.
    m_data.rankingLoaded = true;
    redraw();
}

void DashboardState::applyProvisionData(const QCborMap &dashboard) {
    takeFigures(provisionFiguresFromJson(dashboard));
}

void DashboardState::takeFigures(const ProvisionFigures &figures) {
    m_data.currentProvision = figures.currentProvision;
    m_data.lastProvision = figures.lastProvision;
    if (figures.monthName)
        m_data.monthName = *figures.monthName;
}

QCoro::Task<> DashboardState::checkSyncQueue() {
    if (m_fixed)
        co_return;
    const QPointer<DashboardState> self(this);
    QCoro::Task<int> counting = countSyncQueue();
    const int queued = co_await std::move(counting);
    if (!self)
        co_return;
    // After a failed run only the banner's button starts the next one.
    if (queued > 0 && !m_data.sync.syncFailed) {
        QCoro::Task<> run = flushSyncQueue();
        Q_UNUSED(run)
    }
}

QCoro::Task<> DashboardState::flushSyncQueue() {
    if (m_fixed)
        co_return;
    try {
        QCoro::Task<> run =
            SyncQueue().flushSyncQueue(this, *this, sendingOn(m_api), m_api.settings().queuePause);
        co_await std::move(run);
    } catch (const std::exception &error) {
        qCWarning(lcDashboard).noquote() << u"Warteschlange nicht lesbar: " % errorText(error);
    }
}

QCoro::Task<int> DashboardState::countSyncQueue() {
    if (m_fixed)
        co_return m_data.sync.queuedCount;
    const QPointer<DashboardState> self(this);
    QCoro::Task<SyncQueueLoad> loading = SyncQueue().loadSyncQueue(signedInAccountId());
    const SyncQueueLoad load = co_await std::move(loading);
    if (self) {
        if (load.unreadableKeptAside)
            markUnreadableKeptAside();
        updateQueuedCount(load.entries);
    }
    const int count = int(load.entries.size());
    co_return count;
}

QCoro::Task<> DashboardState::countSyncQueueQuietly() {
    try {
        QCoro::Task<int> counting = countSyncQueue();
        co_await std::move(counting);
    } catch (const std::exception &error) {
        qCWarning(lcDashboard).noquote() << u"Warteschlange nicht lesbar: " % errorText(error);
    }
}

QCoro::Task<> DashboardState::serviceEntryClosed(QVariant result) {
    // The form returns false when it stored the entry for later: the banner
    // shows it now, not after the next pull. No run starts here: the send
    // has just failed, and runs start with the dashboard, on a pull and by the
    // banner's button.
    if (result.typeId() != QMetaType::Bool)
        co_return;
    const bool sent = result.toBool();
    const QPointer<DashboardState> self(this);
    QCoro::Task<> counting = countSyncQueueQuietly();
    co_await std::move(counting);
    if (!self || !sent || !m_data.flags.provision)
        co_return;
    QCoro::Task<> fetching = fetchProvision();
    co_await std::move(fetching);
}

void DashboardState::setSyncCurrent(int current) {
    m_data.sync.syncCurrent = current;
    redraw();
}

void DashboardState::markSyncStarted(const QList<QCborMap> &queue) {
    m_data.sync.syncing = true;
    m_data.sync.syncFailed = false;
    m_data.sync.syncTotal = int(queue.size());
    m_data.sync.syncCurrent = 0;
    redraw();
}

void DashboardState::markSyncFailed() {
    m_data.sync.syncFailed = true;
    redraw();
}

void DashboardState::markSyncFinished(const QList<QCborMap> &left) {
    m_data.sync.queuedCount = int(left.size());
    m_data.sync.syncing = false;
    redraw();
}

void DashboardState::updateQueuedCount(const QList<QCborMap> &queue) {
    m_data.sync.queuedCount = int(queue.size());
    redraw();
}

QString DashboardState::signedInAccountId() const {
    const std::optional<Account> &account = m_api.keptAccount().value();
    return account ? account->id : QString();
}

void DashboardState::markEntryRefused(const QCborMap &entry, const QString &reason) {
    const QString taskId = entry.value(QStringLiteral("taskId")).toVariant().toString();
    const QString type = entry.value(QStringLiteral("type")).toVariant().toString();
    addQueueNotice(QStringLiteral("Leistung %1 (%2) wurde vom Server abgelehnt und verworfen: %3")
                       .arg(taskId, type, reason));
}

void DashboardState::markUnreadableKeptAside() {
    addQueueNotice(QStringLiteral("Ältere gespeicherte Leistungen konnten nicht gelesen werden und wurden "
                                  "beiseitegelegt."));
}

void DashboardState::addQueueNotice(const QString &text) {
    m_data.queueNotices.append(text);
    redraw();
    Q_EMIT queueNotice(text);
}

} // namespace quorvel::app
