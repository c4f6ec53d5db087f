// The service management page with 400,000 entries over 300 technicians,
// through its real path: one keystroke in the search field and one tap on a
// status chip, each filtering every entry, grouping and summing what passes
// in the busiest month (about 35,000 entries) and resetting the card list.
// Each should fit in one frame (16 ms). The anchor is a bare pass over the
// same entries that only copies the month's ones: the floor of any filter.
// Figures are medians over repeated runs.

#include "app/core/records/service_entry.h"
#include "app/operations/services/service_admin_screen.h"
#include "app/operations/services/service_admin_state.h"
#include "app/operations/services/service_filter_bar.h"
#include "app/operations/services/technician_list_model.h"
#include "app/ui/app_theme.h"
#include "bench/datagen/datasets.h"
#include "bench/frame_timing.h"
#include "toolkit/core/clock.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/chip.h"

#include <QApplication>
#include <QCborMap>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

using namespace quorvel;
using quorvel::bench::medianMs;
using quorvel::bench::report;
using quorvel::bench::settle;
using namespace quorvel::app;
using namespace quorvel::app::services;

namespace {

constexpr int kEntries = 400'000;
constexpr int kRuns = 25;
constexpr double kTargetMs = 16.0;

const char *const kFirst[] = {"Lukas", "Anna", "Jonas", "Mehmet", "Sophie", "Felix", "Lea", "Tim",
                              "Jörg",  "Sven", "Julia", "Marie",  "Paul",   "Nina",  "Uwe"};
const char *const kLast[] = {"Hoffmann", "Richter", "Müller",  "Yılmaz", "Wagner", "Becker", "Schulz",
                             "Koch",     "Keller",  "Kaiser",  "Fuchs",  "Möller", "Brandt", "Hahn",
                             "Vogel",    "Weiß",    "Günther", "Krause", "Lange",  "Werner"};

} // namespace

int main(int argc, char *argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    toolkit::ThemeController::instance()->install(app::AppTheme::light(), app::AppTheme::dark(),
                                                  toolkit::ThemeMode::Light);
    QTextStream out(stdout);

    const QList<ServiceEntry> all =
        serviceEntriesFromJsonBody(datagen::serviceEntriesJson(kEntries, 20240917));
    // The technicians of the entries, with names.
    QList<Account> accounts;
    QSet<QString> seen;
    for (const ServiceEntry &entry : all) {
        if (seen.contains(entry.accountId))
            continue;
        seen.insert(entry.accountId);
        Account a;
        a.id = entry.accountId;
        const int n = int(accounts.size());
        a.firstname = QString::fromUtf8(kFirst[n % std::size(kFirst)]);
        a.lastname = QString::fromUtf8(kLast[(n / std::size(kFirst)) % std::size(kLast)]);
        accounts.append(a);
    }
    // The busiest month is the page's "now".
    QMap<QDate, int> perMonth;
    for (const ServiceEntry &entry : all) {
        const QDate day = entry.created.localDate();
        ++perMonth[QDate(day.year(), day.month(), 1)];
    }
    const auto busiest = std::max_element(perMonth.cbegin(), perMonth.cend());
    toolkit::ScopedClock clock(QDateTime(busiest.key().addDays(14), QTime(12, 0)));

    ServiceAdminServices services;
    services.fetchServices = [all]() -> QCoro::Task<QList<ServiceEntry>> {
        QList<ServiceEntry> copy = all;
        co_return copy;
    };
    services.fetchAccounts = [accounts]() -> QCoro::Task<QList<Account>> {
        QList<Account> copy = accounts;
        co_return copy;
    };
    services.loadCatalog = []() -> QCoro::Task<std::optional<app::ServiceCatalogData>> {
        co_return std::nullopt;
    };
    services.fetchCatalog = []() -> QCoro::Task<app::ServiceCatalogData> {
        co_return app::ServiceCatalogData::fromJson(QCborMap());
    };
    services.saveCatalog = [](app::ServiceCatalogData) -> QCoro::Task<> {
        co_return;
    };
    services.updateStatus = [](QString, QString) -> QCoro::Task<> {
        co_return;
    };

    QElapsedTimer loadTimer;
    loadTimer.start();
    ServiceAdminScreen page(services);
    page.resize(1280, 900);
    page.show();
    while (page.state()->isLoading())
        QCoreApplication::processEvents();
    settle();
    const double loadMs = double(loadTimer.nsecsElapsed()) / 1e6;
    out << "entries: " << all.size() << ", technicians: " << accounts.size()
        << ", in the month: " << page.state()->filteredCount() << ", cards: " << page.model()->rowCount()
        << Qt::endl;
    out << "first load with the index built: " << QString::number(loadMs, 'f', 1) << " ms" << Qt::endl;

    // The anchor: one pass that only copies the month's entries.
    const qint64 start = page.state()->filters().monthStart;
    const qint64 end = page.state()->filters().monthEnd;
    qsizetype copied = 0;
    const double anchor = medianMs(
        kRuns,
        [&]() {
            QList<ServiceEntry> month;
            for (const ServiceEntry &entry : all) {
                const qint64 ms = entry.created.toMSecsSinceEpoch();
                if (ms >= start && ms <= end)
                    month.append(entry);
            }
            copied = month.size();
        },
        []() {});
    out << "anchor (copy the month's " << copied << " entries): " << QString::number(anchor, 'f', 2) << " ms"
        << Qt::endl;

    QLineEdit *search = page.filterBar()->searchField();
    // A first letter matches nearly every technician: the heaviest keystroke.
    qsizetype shown = 0;
    const double keystroke = medianMs(
        kRuns,
        [&]() {
            search->setText(QStringLiteral("e"));
            shown = page.state()->filteredCount();
        },
        [&]() { search->setText(QString()); });
    out << "keystroke \"e\" keeps " << shown << " entries in " << page.model()->rowCount() << " cards"
        << Qt::endl;
    search->setText(QString());
    settle();

    toolkit::Chip *approved = page.filterBar()->statusChips().at(1);
    const double chipTap = medianMs(
        kRuns,
        [&]() {
            approved->click();
            shown = page.state()->filteredCount();
        },
        [&]() {
            if (page.state()->filters().status)
                approved->click();
        });
    out << "chip \"Genehmigt\" keeps " << shown << " entries" << Qt::endl;

    report(out, "keystroke (400,000 entries, month of ~35,000: filter + groups + sums + model reset)",
           keystroke, kTargetMs);
    report(out, "status chip tap (same path)", chipTap, kTargetMs);
    return 0;
}
