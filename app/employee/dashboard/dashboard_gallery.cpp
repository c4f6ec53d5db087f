// The employee dashboard in its states, with fixture figures.

#include "app/employee/dashboard/dashboard_screen.h"
#include "app/employee/dashboard/dashboard_state.h"
#include "tools/gallery/gallery_registry.h"

#include <QCoreApplication>

namespace {

using namespace quorvel;
using app::DashboardData;
using gallery::GalleryContext;

// The fully loaded fixture: all three flags on, earnings and ranking arrived, March figures, and
// four ranking entries in unsorted order.
DashboardData loaded() {
    DashboardData data;
    data.loading = false;
    data.flags = {true, true, true};
    data.earningsPending = false;
    data.rankingLoaded = true;
    data.currentProvision = 2487.35;
    data.lastProvision = 2210;
    data.monthName = QStringLiteral("März");
    data.ranking = {{QStringLiteral("Lukas H."), 245},
                    {QStringLiteral("Jonas B."), 310},
                    {QStringLiteral("Miriam S."), 180},
                    {QStringLiteral("Timo R."), 95}};
    return data;
}

void show(const GalleryContext &c, const DashboardData &data) {
    // The preview is built from fixed data. Processing pending events lets it lay out before its
    // animations are jumped to their end, so the gallery shows final states.
    auto *screen = app::DashboardScreen::preview(c.api(), data);
    c.show(screen);
    QCoreApplication::processEvents();
    screen->finishAnimations();
}

DashboardData withQueue(bool syncing, bool failed) {
    DashboardData data = loaded();
    // The sync block takes five positional values: the two flags come from the arguments, and the
    // last value is 2 only while syncing.
    data.sync = {3, syncing, failed, 3, syncing ? 2 : 0};
    return data;
}

} // namespace

// A default-constructed DashboardData is used as it is for the loading state.
QUORVEL_GALLERY_SCREEN(dashboard_loading, [](const GalleryContext &c) { show(c, DashboardData()); });

QUORVEL_GALLERY_SCREEN(dashboard_copies_only, [](const GalleryContext &c) {
    // Switches and figures from the copies; no ranking copy yet, the backend not answered.
    DashboardData data = loaded();
    data.rankingLoaded = false;
    data.ranking.clear();
    show(c, data);
});

QUORVEL_GALLERY_SCREEN(dashboard_loaded, [](const GalleryContext &c) { show(c, loaded()); });

QUORVEL_GALLERY_SCREEN(dashboard_queue_pending,
                       [](const GalleryContext &c) { show(c, withQueue(false, false)); });

QUORVEL_GALLERY_SCREEN(dashboard_queue_sending,
                       [](const GalleryContext &c) { show(c, withQueue(true, false)); });

QUORVEL_GALLERY_SCREEN(dashboard_queue_failed,
                       [](const GalleryContext &c) { show(c, withQueue(false, true)); });

QUORVEL_GALLERY_SCREEN(dashboard_masked, [](const GalleryContext &c) {
    DashboardData data = loaded();
    data.earningsVisible = false;
    data.currentProvision = 1640;
    data.lastProvision = 1876.4;
    show(c, data);
});

QUORVEL_GALLERY_SCREEN(dashboard_few_ranks, [](const GalleryContext &c) {
    DashboardData data = loaded();
    // Variant of the loaded fixture with the payslip flag off, only the first two ranking entries,
    // and no last-month figure.
    data.flags.payslip = false;
    data.ranking.resize(2);
    data.lastProvision = 0;
    show(c, data);
});
