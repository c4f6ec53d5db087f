// The service management page with 400,000 entries over 300 technicians,
// through its real path to the repainted page: the first load (records in
// memory -> first painted page, with the event loop's longest gap and the
// heap it adds), keystrokes in the search field, a tap on a status chip and
// a change of the month, each filtering, grouping and summing the busiest
// month (about 35,000 entries) and resetting the card list. Each step should
// fit in one frame (16 ms). The anchors, taken in the same run: a plain Qt
// table over the same 400,000 rows (bench/plain_table_anchor.h), and a bare
// pass that only copies the month's entries, the floor of any filter.
// Figures are medians over repeated runs.

#include "app/core/records/service_entry.h"
#include "app/operations/services/service_admin_screen.h"
#include "app/operations/services/service_admin_state.h"
#include "app/operations/services/service_filter_bar.h"
#include "app/operations/services/technician_list_model.h"
#include "app/ui/app_theme.h"
#include "bench/datagen/datasets.h"
#include "bench/frame_timing.h"
#include "bench/plain_table_anchor.h"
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
#include <memory>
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

    const QByteArray body = datagen::serviceEntriesJson(kEntries, 20240917);
    const qint64 heapBeforeRecords = bench::heapInUse();
    const QList<ServiceEntry> all = serviceEntriesFromJsonBody(body);
    const qint64 recordBytes = bench::heapInUse() - heapBeforeRecords;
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

    // The anchor's rows: name, task, serial, type, status and note of each entry.
    QHash<QString, QString> names;
    for (const Account &account : std::as_const(accounts))
        names.insert(account.id, account.firstname + u' ' + account.lastname);
    const bench::PlainTableFigures plain = bench::measurePlainTable(
        [&]() {
            QList<bench::PlainRow> rows;
            rows.reserve(all.size());
            for (const ServiceEntry &entry : all)
                rows.append({names.value(entry.accountId), entry.taskId, entry.serial, entry.type,
                             entry.status, entry.note});
            return rows;
        },
        QStringLiteral("e"), kRuns);
    bench::reportPlainTable(out, plain);

    const qint64 heapBeforePage = bench::heapInUse();
    bench::LoopGapProbe gaps;
    gaps.start();
    QElapsedTimer loadTimer;
    loadTimer.start();
    auto owned = std::make_unique<ServiceAdminScreen>(services);
    ServiceAdminScreen &page = *owned;
    page.resize(1280, 900);
    page.show();
    while (page.state()->isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    bench::finishFrame(&page);
    const double loadMs = double(loadTimer.nsecsElapsed()) / 1e6;
    const double longestGap = gaps.stopMs();
    out << "entries: " << all.size() << ", technicians: " << accounts.size()
        << ", in the month: " << page.state()->filteredCount() << ", cards: " << page.model()->rowCount()
        << Qt::endl;
    out << "first load, records in memory -> first painted page: " << QString::number(loadMs, 'f', 1)
        << " ms; longest loop gap " << QString::number(longestGap, 'f', 1) << " ms" << Qt::endl;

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
    const auto typeTo = [&](const QString &from, const QString &to) {
        return medianMs(
            kRuns,
            [&]() {
                search->setText(to);
                bench::finishFrame(&page);
                shown = page.state()->filteredCount();
            },
            [&]() {
                search->setText(from);
                bench::finishFrame(&page);
            });
    };
    const double keystroke = typeTo(QString(), QStringLiteral("e"));
    out << "keystroke \"e\" keeps " << shown << " entries in " << page.model()->rowCount() << " cards"
        << Qt::endl;
    const double extending = typeTo(QStringLiteral("e"), QStringLiteral("el"));
    out << "keystroke \"e\" -> \"el\" keeps " << shown << " entries" << Qt::endl;
    const double erasing = typeTo(QStringLiteral("e"), QString());
    out << "erasing \"e\" keeps " << shown << " entries" << Qt::endl;
    search->setText(QString());
    bench::finishFrame(&page);

    toolkit::Chip *approved = page.filterBar()->statusChips().at(1);
    const double chipTap = medianMs(
        kRuns,
        [&]() {
            approved->click();
            bench::finishFrame(&page);
            shown = page.state()->filteredCount();
        },
        [&]() {
            if (page.state()->filters().status)
                approved->click();
            bench::finishFrame(&page);
        });
    out << "chip \"Genehmigt\" keeps " << shown << " entries" << Qt::endl;

    // The month drop-down: the busiest month and the one before it in turn.
    const QList<QDateTime> months = page.state()->monthChoices();
    int month = 0;
    const double monthChoice = medianMs(
        kRuns,
        [&]() {
            month = 1 - month;
            page.state()->chooseMonth(months.at(month));
            bench::finishFrame(&page);
        },
        []() {});

    // The page as it stands after use: all months filed, widths remembered.
    bench::settle();
    const qint64 pageBytes = bench::heapInUse() - heapBeforePage;
    out << "records: " << recordBytes / (1024 * 1024)
        << " MiB, added by the loaded page: " << pageBytes / (1024 * 1024) << " MiB" << Qt::endl;
    report(out, "keystroke \"e\" (400,000 entries, month of ~35,000) to the repainted page", keystroke,
           kTargetMs);
    report(out, "keystroke \"e\" -> \"el\" to the repainted page", extending, kTargetMs);
    report(out, "keystroke erasing \"e\" to the repainted page", erasing, kTargetMs);
    report(out, "status chip tap to the repainted page", chipTap, kTargetMs);
    report(out, "month choice to the repainted page", monthChoice, kTargetMs);
    report(out, "first load (400,000 entries) to the first painted page", loadMs, 0.5 * plain.firstLoadMs);
    report(out, "longest event loop gap during the first load", longestGap, 100.0);
    bench::reportRatio(out, "heap added by the loaded page over the records' own",
                       double(pageBytes) / double(recordBytes), 2.0);
    return 0;
}
