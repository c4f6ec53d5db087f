/*
 * Turns the dashboard's records into what the view shows: which reads the company switches enable,
 * the podium order, the provision amount and trend texts, and the form of the offline queue
 * banner. Each function takes values and returns a value or none. They share no state, so they can
 * be called in any order.
 */
#include "app/employee/dashboard/dashboard_model.h"

#include "app/core/vocabulary/euro_format.h"

#include <algorithm>
#include <cmath>

namespace quorvel::app {

DashboardReads dashboardReadsFor(const CompanyFeatureFlags &flags) {
    // The figures read follows the provision switch and the ranking read follows the ranking
    // switch; no other flag is consulted.
    return DashboardReads{flags.provision, flags.ranking};
}

int compareRankingEntries(const RankingEntry &a, const RankingEntry &b) {
    if (a.points == b.points)
        return 0;
    // More points sort first: a with 10 points against b with 5 gives -1, and the reverse gives 1.
    return a.points > b.points ? -1 : 1;
}

std::optional<std::array<PodiumPlace, 3>> podiumPlaces(const QList<RankingEntry> &ranking) {
    QList<RankingEntry> sorted = ranking;
    // A stable sort together with a comparator that returns 0 on equal points keeps tied entries
    // in their received order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const RankingEntry &a, const RankingEntry &b) {
        return compareRankingEntries(a, b) < 0;
    });
    // Sorting happens before the size check, but with fewer than three entries the result is none
    // either way.
    if (sorted.size() < 3)
        return std::nullopt;
    // The left-to-right order is second, first, third. Sorted points 30, 20, 10 give rank 2 (20
    // points), rank 1 (30 points) and rank 3 (10 points).
    return std::array<PodiumPlace, 3>{PodiumPlace{2, sorted.at(1)}, PodiumPlace{1, sorted.at(0)},
                                      PodiumPlace{3, sorted.at(2)}};
}

QString formatProvisionAmount(double amount) {
    // The euro format with the letters of the currency in place of its sign.
    QString text = formatEuro(amount);
    text.chop(1);
    // chop(1) removes only the final character, so whatever precedes it, such as a space, stays in
    // front of "EUR".
    return text % u"EUR";
}

std::optional<ProvisionTrend> provisionTrend(double currentProvision, double lastProvision) {
    // Written as a negation so that 0, negative values and NaN all give none, and the division
    // below never divides by zero.
    if (!(lastProvision > 0))
        return std::nullopt;
    const double diff = currentProvision - lastProvision;
    ProvisionTrend trend;
    // An unchanged amount counts as rising and gets a "+": 100 against 100 gives "+0% zum
    // Vormonat".
    trend.rising = diff >= 0;
    // std::llround rounds halves away from zero; -0.3 gives 0, never "-0".
    trend.percent = std::llround(diff / lastProvision * 100);
    trend.text =
        (trend.rising ? QStringLiteral("+") : QString()) % QString::number(trend.percent) % u"% zum Vormonat";
    return trend;
}

std::optional<SyncBannerContent> syncBannerContent(const SyncProgress &progress) {
    // With nothing queued the banner is hidden, even if syncing or syncFailed are still set.
    if (progress.queuedCount <= 0)
        return std::nullopt;
    SyncBannerContent content;
    // Sending takes precedence over a failure; the failure form is checked only when no run is
    // active.
    if (progress.syncing) {
        content.form = SyncBannerForm::Sending;
        content.title = QStringLiteral("Synchronisierung");
        content.line = u"Leistung " % QString::number(progress.syncCurrent) % u" von " %
                       QString::number(progress.syncTotal) % u" wird gesendet";
        // The bar appears only while sending. Entry 3 of 4 gives 0.75, a total of 0 gives 0, and
        // the clamp keeps a current count above the total at 1.
        content.progress = progress.syncTotal > 0
                               ? std::clamp(double(progress.syncCurrent) / progress.syncTotal, 0.0, 1.0)
                               : 0.0;
    } else if (progress.syncFailed) {
        content.form = SyncBannerForm::Interrupted;
        content.title = QStringLiteral("Versand unterbrochen");
        content.line = QStringLiteral("Keine stabile Verbindung gefunden");
        content.button = QStringLiteral("Wiederholen");
    } else {
        content.form = SyncBannerForm::Waiting;
        content.title = QStringLiteral("Warteschlange");
        // With a queuedCount of 4 this reads "4 Erfassungen werden nachgereicht".
        content.line = QString::number(progress.queuedCount) % u" Erfassungen werden nachgereicht";
        content.button = QStringLiteral("Senden");
    }
    return content;
}

} // namespace quorvel::app
