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
        QCoro::Task<> creating =
            api.createServiceEntry(entry.express, entry.note, entry.serial, entry.taskId, entry.type);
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

} // namespace

DashboardState::DashboardState(ApiService &api, QObject *parent)
    : QObject(parent)
    , m_api(api) {}

DashboardState *DashboardState::fixed(ApiService &api, const DashboardData &data, QObject *parent) {
    auto *state = new DashboardState(api, parent);
    state->m_data = data;
    state->m_fixed = true;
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
    emit feedback(DashboardFeedback::EyeToggled);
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

// A copy that cannot be read or applied counts as no copy: the state stays as
// it is, and the backend's answer fills it as on a first start.
QCoro::Task<> DashboardState::restoreCompanyFlags() {
    const QPointer<DashboardState> self(this);
    try {
        QCoro::Task<std::optional<QCborMap>> loading = OfflineCache().loadCompanySettingsCache();
        const std::optional<QCborMap> copy = co_await std::move(loading);
        if (!copy || !self)
            co_return;
        const CompanyFeatureFlags flags = companyFeatureFlagsFromJson(*copy);
        m_data.flags = flags;
        m_data.loading = false;
        redraw();
    } catch (const std::exception &error) {
        qCWarning(lcDashboard).noquote() << u"Kopie nicht lesbar (company_settings): " % errorText(error);
    }
}

QCoro::Task<> DashboardState::restoreProvision() {
    const QPointer<DashboardState> self(this);
    try {
        QCoro::Task<std::optional<QCborMap>> loading = OfflineCache().loadDashboardCache();
        const std::optional<QCborMap> copy = co_await std::move(loading);
        if (!copy || !self)
            co_return;
        applyProvisionData(*copy);
        redraw();
    } catch (const std::exception &error) {
        qCWarning(lcDashboard).noquote() << u"Kopie nicht lesbar (dashboard_cache): " % errorText(error);
    }
}

QCoro::Task<> DashboardState::restoreRanking() {
    const QPointer<DashboardState> self(this);
    try {
        QCoro::Task<std::optional<QCborArray>> loading = OfflineCache().loadRankCache();
        const std::optional<QCborArray> copy = co_await std::move(loading);
        if (!copy || !self)
            co_return;
        QList<RankingEntry> ranking = rankingFromJson(*copy);
        m_data.ranking = std::move(ranking);
        m_data.rankingLoaded = true;
        redraw();
    } catch (const std::exception &error) {
        qCWarning(lcDashboard).noquote() << u"Kopie nicht lesbar (rank_cache): " % errorText(error);
    }
}

QCoro::Task<> DashboardState::refreshCompanyFlags() {
    if (m_fixed)
        co_return;
    const QPointer<DashboardState> self(this);
    try {
        QCoro::Task<QCborMap> reading = readDashboardCompany(m_api);
        const QCborMap company = co_await std::move(reading);
        if (!self)
            co_return;
        const CompanyFeatureFlags flags = companyFeatureFlagsFromJson(company);
        m_data.flags = flags;
        m_data.loading = false;
        redraw();
        QCoro::Task<> saving = OfflineCache().saveCompanySettingsCache(company);
        co_await std::move(saving);
        if (!self)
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
    } catch (...) {
        // No message and no log line; the switches stay as they were.
        if (self) {
            m_data.loading = false;
            redraw();
        }
    }
}

QCoro::Task<> DashboardState::fetchProvision() {
    if (m_fixed)
        co_return;
    const QPointer<DashboardState> self(this);
    try {
        QCoro::Task<std::optional<QCborMap>> reading = readDashboardFigures(m_api);
        const std::optional<QCborMap> body = co_await std::move(reading);
        if (!body || !self)
            co_return;
        applyProvisionData(*body);
        redraw();
        QCoro::Task<> saving = OfflineCache().saveDashboardCache(*body);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        qCDebug(lcDashboard).noquote() << u"Error /dashboard: " % errorText(error);
    }
}

QCoro::Task<> DashboardState::fetchRanking() {
    if (m_fixed)
        co_return;
    const QPointer<DashboardState> self(this);
    try {
        QCoro::Task<std::optional<QCborArray>> reading = readDashboardRanking(m_api);
        const std::optional<QCborArray> ranks = co_await std::move(reading);
        if (!ranks || !self)
            co_return;
        QList<RankingEntry> ranking = rankingFromJson(*ranks);
        m_data.ranking = std::move(ranking);
        m_data.rankingLoaded = true;
        redraw();
        QCoro::Task<> saving = OfflineCache().saveRankCache(*ranks);
        co_await std::move(saving);
    } catch (...) {
        // The section leaves its progress indicator; the entries stay.
        if (self) {
            m_data.rankingLoaded = true;
            redraw();
        }
    }
}

void DashboardState::applyProvisionData(const QCborMap &dashboard) {
    const ProvisionFigures figures = provisionFiguresFromJson(dashboard);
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

QCoro::Task<> DashboardState::serviceEntryClosed(QVariant result) {
    // The form returns false when it stored the entry for later: the banner
    // shows it now, not after the next pull. No run starts here: the send
    // has just failed, and runs start with the dashboard, on a pull and by the
    // banner's button.
    if (result.typeId() != QMetaType::Bool)
        co_return;
    const bool sent = result.toBool();
    const QPointer<DashboardState> self(this);
    try {
        QCoro::Task<int> counting = countSyncQueue();
        co_await std::move(counting);
    } catch (const std::exception &error) {
        qCWarning(lcDashboard).noquote() << u"Warteschlange nicht lesbar: " % errorText(error);
    }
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
    const std::optional<Account> &account = m_api.currentAccount().value();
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
    emit queueNotice(text);
}

} // namespace quorvel::app
