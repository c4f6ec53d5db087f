// The vacation page with 50,000 requests of 300 technicians beside its anchor.

#include "bench/admin/admin_bench_support.h"
#include "bench/admin/page_bench.h"

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/vacations/vacation_admin_rules.h"
#include "app/admin/vacations/vacation_admin_screen.h"
#include "app/admin/vacations/vacation_table_model.h"
#include "bench/admin/bench_timing.h"
#include "bench/datagen/datasets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <vector>

using namespace quorvel;
using namespace quorvel::app::admin;
using namespace quorvel::bench;

namespace {

constexpr int kRequests = 50'000;
constexpr int kTechnicians = 300;

const char *const kFirstNames[] = {"Lukas", "Maria", "Jonas", "Sophie", "Mehmet", "Anna", "Felix", "Lea"};
const char *const kLastNames[] = {"Hoffmann", "Yılmaz", "Müller-Lüdenscheidt", "Wagner", "Becker", "Schulz"};
const char *const kTypes[] = {"NORMAL", "SPECIAL", "UNPAID", "Urlaub"};
// The status list holds a lower-case spelling beside the upper-case one, so records carry both.
const char *const kStatuses[] = {"NEW", "PENDING", "APPROVED", "REJECTED", "new"};

// Same naming scheme as the other benches: the first name cycles with the index, the last name
// advances every eight ids and carries the index, so names are distinct.
QList<app::Account> technicians() {
    QList<app::Account> accounts;
    for (int i = 0; i < kTechnicians; ++i) {
        app::Account a;
        a.id = QStringLiteral("acc-%1").arg(i);
        a.firstname = QString::fromUtf8(kFirstNames[i % std::size(kFirstNames)]);
        a.lastname = QString::fromUtf8(kLastNames[(i / 8) % std::size(kLastNames)]) + QString::number(i);
        accounts.append(a);
    }
    return accounts;
}

// Periods of one to sixty days over four years, now and then a requester
// that is gone or none at all.
QList<app::VacationRequest> requests() {
    datagen::Random random(20250312);
    const QDateTime first = QDate(2023, 1, 1).startOfDay();
    QList<app::VacationRequest> list;
    list.reserve(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        app::VacationRequest r;
        r.id = QStringLiteral("v-%1").arg(i);
        // When chance(2) answers false no requester is set; otherwise the index range is
        // kTechnicians + 5 wide, so some ids match no account.
        if (!random.chance(2))
            r.accountId = QStringLiteral("acc-%1").arg(random.below(kTechnicians + 5));
        const QDateTime start = first.addDays(qint64(random.below(4 * 365)));
        r.start = app::Instant::fromDateTime(start);
        // 86,399 seconds after the last day's midnight is 23:59:59, so each request covers whole
        // days from its start day.
        r.end = app::Instant::fromDateTime(start.addDays(qint64(random.below(60))).addSecs(86399));
        // Types and statuses are drawn across each whole list by its size.
        r.type = QString::fromUtf8(kTypes[random.below(std::size(kTypes))]);
        r.status = QString::fromUtf8(kStatuses[random.below(std::size(kStatuses))]);
        list.append(r);
    }
    return list;
}

} // namespace

namespace quorvel::bench {

void benchVacationPage(QTextStream &out) {
    // The requests and accounts made between the heap readings set recordBytes and so the page's
    // memory target.
    const double before = heapBytes();
    const QList<app::VacationRequest> all = requests();
    const QList<app::Account> accounts = technicians();
    // The narrow pair adds one more letter of a last name; the header taps sort the type and
    // period columns.
    PageCase c{"vacations",
               int(all.size()),
               heapBytes() - before,
               QStringLiteral("e"),
               QStringLiteral("wag"),
               QStringLiteral("wagn"),
               {kVacationTypeColumn, kVacationPeriodColumn}};
    // The account lookup and six texts per request are built inside the lambda, so the anchor's
    // first load includes them; type and status stay raw.
    const AnchorFigures anchor = measureAnchor(
        [&]() {
            const AccountsById byId = accountsById(accounts);
            QList<AnchorRow> rows;
            rows.reserve(all.size());
            for (const app::VacationRequest &r : all)
                rows.append({vacationRequesterName(r, byId), r.type, r.status, vacationPeriodText(r),
                             vacationPeriodDetailText(r), r.id});
            return rows;
        },
        c.query, c.narrowBefore, c.narrow);
    VacationServices services;
    // Fetches copy the captured lists and answer without waiting.
    services.fetchVacations = [all]() -> QCoro::Task<QList<app::VacationRequest>> {
        QList<app::VacationRequest> copy = all;
        co_return copy;
    };
    services.fetchAccounts = [accounts]() -> QCoro::Task<QList<app::Account>> {
        QList<app::Account> copy = accounts;
        co_return copy;
    };
    // Updates finish at once without doing anything.
    services.updateVacation = [](QString, app::VacationUpdate) -> QCoro::Task<> {
        co_return;
    };
    // The load waits 50 ms before it asks: that is part of its first load.
    benchPage<VacationAdminScreen>(
        out, c, [&]() { return new VacationAdminScreen(services); }, anchor);
}

} // namespace quorvel::bench
