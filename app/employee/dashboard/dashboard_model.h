#pragma once

// The employee dashboard's values and the computations the view shows:
// company switches, ranking entries, the provision texts, the podium order
// and the forms of the queue banner. QtCore only.

#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace quorvel::app {

// Which features the company has switched on.
struct CompanyFeatureFlags {
    bool payslip = false;
    bool provision = false;
    bool ranking = false;

    friend bool operator==(const CompanyFeatureFlags &, const CompanyFeatureFlags &) = default;
};

// Reads `payslip`, `provision` and `ranking`; absent or null is false, any
// other value that is no boolean throws TypeError.
CompanyFeatureFlags companyFeatureFlagsFromJson(const QCborMap &json);

// The reads of the dashboard that the switches ask for: GET /dashboard for the
// provision, GET /dashboard/rank for the ranking.
struct DashboardReads {
    bool figures = false;
    bool ranking = false;

    friend bool operator==(const DashboardReads &, const DashboardReads &) = default;
};
DashboardReads dashboardReadsFor(const CompanyFeatureFlags &flags);

struct RankingEntry {
    QString name;
    qint64 points = 0;

    friend bool operator==(const RankingEntry &, const RankingEntry &) = default;
};

inline constexpr QLatin1String kUnknownRankingName("Unbekannt");

// `name` absent or null gives "Unbekannt"; `points` must be a number (a
// fraction is dropped toward zero); absent points throw TypeError.
RankingEntry rankingEntryFromJson(const QCborMap &json);
// One entry per element, in order; an element that is no object, or cannot be
// read, throws (the whole list is unreadable).
QList<RankingEntry> rankingFromJson(const QCborArray &ranks);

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

// The full German month name ("März") of an instant in milliseconds since the
// epoch, read as local time.
QString germanMonthName(qint64 millisecondsSinceEpoch);

// The figures of a /dashboard object. Absent or null numbers are 0; an absent
// or null `date` leaves the month as it was (none). Throws TypeError for a
// value of the wrong kind, before anything is taken over.
struct ProvisionFigures {
    double currentProvision = 0;
    double lastProvision = 0;
    std::optional<QString> monthName;
};
ProvisionFigures provisionFiguresFromJson(const QCborMap &json);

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
