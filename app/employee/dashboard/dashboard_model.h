#pragma once

// The employee dashboard's computations that the view shows: the reads the
// switches ask for, the provision texts, the podium order and the forms of
// the queue banner, over the records of its reads
// (app/core/records/dashboard.h). QtCore only.

#include "app/core/records/dashboard.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace quorvel::app {

// The reads of the dashboard that the switches ask for: GET /dashboard for the
// provision, GET /dashboard/rank for the ranking.
struct DashboardReads {
    bool figures = false;
    bool ranking = false;

    friend bool operator==(const DashboardReads &, const DashboardReads &) = default;
};
DashboardReads dashboardReadsFor(const CompanyFeatureFlags &flags);

// Natural order of the podium: more points first. Negative when `a` ranks
// before `b`, 0 for equal points.
int compareRankingEntries(const RankingEntry &a, const RankingEntry &b);

// The three best entries as the podium shows them from left to right: the
// second, the first, the third. Ties keep their received order. None with
// fewer than three entries.
struct PodiumPlace {
    int rank = 0; // 1, 2 or 3
    RankingEntry entry;
};
std::optional<std::array<PodiumPlace, 3>> podiumPlaces(const QList<RankingEntry> &ranking);

// The provision in German currency with the symbol "EUR": "1.234,50 EUR"
// with a no-break space before the symbol.
QString formatProvisionAmount(double amount);

// The trend line below the amount; none when the last month's provision is
// not above 0. The change is rounded to a whole percent, halves away from zero.
struct ProvisionTrend {
    bool rising = false; // the change is 0 or more
    qint64 percent = 0;
    QString text; // "+5% zum Vormonat", "-13% zum Vormonat"
};
std::optional<ProvisionTrend> provisionTrend(double currentProvision, double lastProvision);

// The banner of the offline queue.
enum class SyncBannerForm { Sending, Waiting, Interrupted };

struct SyncProgress {
    int queuedCount = 0;
    bool syncing = false;
    bool syncFailed = false;
    int syncTotal = 0;
    int syncCurrent = 0;
};

struct SyncBannerContent {
    SyncBannerForm form = SyncBannerForm::Waiting;
    QString title;
    QString line;
    std::optional<QString> button;  // none while sending
    std::optional<double> progress; // the bar while sending: current / total
};

// Shown only while entries are queued (none otherwise).
std::optional<SyncBannerContent> syncBannerContent(const SyncProgress &progress);

} // namespace quorvel::app
