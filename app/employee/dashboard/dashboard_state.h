#pragma once

#include "app/core/cache/cached_resource.h"
#include "app/core/queue/sync_queue.h"
#include "app/employee/dashboard/dashboard_model.h"

#include <QCborMap>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace quorvel::app {

class ApiService;

// What the dashboard shows, as one value (the screen draws it; previews and
// tests set it whole).
struct DashboardData {
    CompanyFeatureFlags flags;
    bool loading = true;
    QList<RankingEntry> ranking;
    bool earningsVisible = true;
    bool earningsPending = true;
    bool rankingLoaded = false;
    double currentProvision = 0;
    double lastProvision = 0;
    QString monthName;
    SyncProgress sync;
    // What the queue's runs and loads had to say (refused entries, a queue
    // kept aside), oldest first; each is also given once by queueNotice().
    QStringList queueNotices;
};

// The signals of the platform that a run of the queue and the eye button give.
enum class DashboardFeedback {
    EyeToggled,    // light impact
    SyncStarted,   // a run begins
    SyncSucceeded, // a run sent at least one entry and did not fail
    SyncFailed,    // the plain vibration
};

// The employee dashboard's state: it fills itself from the secure-store
// copies, then from the backend for the features the company has switched on,
// and drives the offline queue. Every change emits changed(), on which the
// screen redraws. The state lives as long as its screen; a late result after
// it is gone changes nothing (every step keeps a guard across its awaits).
// Widgets-free: the screen opens the service entry form and hands its result
// to serviceEntryClosed().
class DashboardState : public QObject, public SyncQueueHooks {
    Q_OBJECT
public:
    // Loads through `api`, whose settings also give the queue's pause.
    explicit DashboardState(ApiService &api, QObject *parent = nullptr);
    ~DashboardState() override;
    // A state that shows `data` and never loads (previews).
    static DashboardState *fixed(ApiService &api, const DashboardData &data, QObject *parent = nullptr);

    const DashboardData &data() const { return m_data; }

    // Restores the copies, counts the queue (which may start a run), then
    // refreshes the company switches without waiting for them. Started once
    // by the screen.
    QCoro::Task<> initDashboard();
    // The pull-to-refresh action: completes when the switches and the queue
    // count are refreshed (the figures and the ranking they start are not awaited).
    QCoro::Task<> refreshDashboard();
    QCoro::Task<> toggleEarningsVisible();
    // Reads the queue, updates the count and starts a run unless the last one failed.
    QCoro::Task<> checkSyncQueue();
    // One run of the queue (the banner's button; checkSyncQueue).
    QCoro::Task<> flushSyncQueue();
    // Reads the queue and updates the count; gives the number of entries.
    QCoro::Task<int> countSyncQueue();
    // The result of the service entry form opened from the "Leistungen" tile:
    // true or false counts the queue again (false: the entry waits in it);
    // exactly true also reloads the figures when the provision is switched on.
    QCoro::Task<> serviceEntryClosed(QVariant result);

    QCoro::Task<> restoreEarningsVisible();
    QCoro::Task<> restoreCompanyFlags();
    QCoro::Task<> restoreProvision();
    QCoro::Task<> restoreRanking();
    QCoro::Task<> refreshCompanyFlags();
    QCoro::Task<> fetchProvision() override;
    QCoro::Task<> fetchRanking();
    // Takes a /dashboard object into the state; throws TypeError (and changes
    // nothing) for a value of the wrong kind.
    void applyProvisionData(const QCborMap &dashboard);

    // Hooks of the queue run; each changes the state and emits changed().
    bool syncing() const override { return m_data.sync.syncing; }
    bool syncFailed() const override { return m_data.sync.syncFailed; }
    int syncCurrent() const override { return m_data.sync.syncCurrent; }
    void setSyncCurrent(int current) override;
    void markSyncStarted(const QList<QCborMap> &queue) override;
    void markSyncFailed() override;
    void markSyncFinished(const QList<QCborMap> &left) override;
    void updateQueuedCount(const QList<QCborMap> &queue);
    QString signedInAccountId() const override;
    void markEntryRefused(const QCborMap &entry, const QString &reason) override;
    void markUnreadableKeptAside() override;
    void hapticSyncStarted() override { Q_EMIT feedback(DashboardFeedback::SyncStarted); }
    void hapticSyncSucceeded() override { Q_EMIT feedback(DashboardFeedback::SyncSucceeded); }
    void vibrate() override { Q_EMIT feedback(DashboardFeedback::SyncFailed); }

Q_SIGNALS:
    void changed();
    void feedback(quorvel::app::DashboardFeedback kind);
    // A text for the user about the queue (the screen shows it as a snack bar).
    void queueNotice(const QString &text);

private:
    void redraw() { Q_EMIT changed(); }
    void addQueueNotice(const QString &text);
    // countSyncQueue with an unreadable queue only logged.
    QCoro::Task<> countSyncQueueQuietly();
    void takeFigures(const ProvisionFigures &figures);

    ApiService &m_api;
    DashboardData m_data;
    bool m_fixed = false;
    // Show the copy, ask the backend, store the copy; loads are numbered.
    CachedResource<DashboardCompany> m_company;
    CachedResource<DashboardFigures> m_figures;
    CachedResource<DashboardRanking> m_ranking;
    // The kept account's id as last seen.
    QString m_keptAccountId;
};

} // namespace quorvel::app
