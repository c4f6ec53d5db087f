// The vacation page with 50,000 requests, through its real path: one
// keystroke in the search field (filter, summary, column widths, model
// reset) and one tap on a column header (sort, then the same redraw). Each
// should fit in one frame (16 ms). Figures are medians over repeated runs.

#include "bench/admin/vacation_table_bench.h"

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
const char *const kStatuses[] = {"NEW", "PENDING", "APPROVED", "REJECTED", "new"};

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
        if (!random.chance(2))
            r.accountId = QStringLiteral("acc-%1").arg(random.below(kTechnicians + 5));
        const QDateTime start = first.addDays(qint64(random.below(4 * 365)));
        r.start = app::Instant::fromDateTime(start);
        r.end = app::Instant::fromDateTime(start.addDays(qint64(random.below(60))).addSecs(86399));
        r.type = QString::fromUtf8(kTypes[random.below(std::size(kTypes))]);
        r.status = QString::fromUtf8(kStatuses[random.below(std::size(kStatuses))]);
        list.append(r);
    }
    return list;
}

} // namespace

void benchVacationPage(QTextStream &out) {
    const QList<app::VacationRequest> all = requests();
    const QList<app::Account> accounts = technicians();
    VacationServices services;
    services.fetchVacations = [all]() -> QCoro::Task<QList<app::VacationRequest>> {
        QList<app::VacationRequest> copy = all;
        co_return copy;
    };
    services.fetchAccounts = [accounts]() -> QCoro::Task<QList<app::Account>> {
        QList<app::Account> copy = accounts;
        co_return copy;
    };
    services.updateVacation = [](QString, QString, QString, QDateTime, QDateTime) -> QCoro::Task<> {
        co_return;
    };

    VacationAdminScreen page(services);
    page.resize(1280, 900);
    page.show();
    // The load waits before it asks; the rows are derived once when it ends.
    QElapsedTimer loadTimer;
    loadTimer.start();
    while (page.isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    settle();
    out << "vacation requests: " << page.model()->rowCount() << " of " << all.size() << ", first load "
        << QString::number(double(loadTimer.nsecsElapsed()) / 1e6, 'f', 1) << " ms (50 ms of it waiting)"
        << Qt::endl;

    QLineEdit *search = page.filterPanel()->searchField();
    int shown = 0;
    // A first letter that most rows hold: the heaviest keystroke.
    const double keystroke = medianMs(
        [&]() {
            search->setText(QStringLiteral("e"));
            shown = page.model()->rowCount();
        },
        [&]() { search->setText(QString()); });
    out << "keystroke \"e\" shows " << shown << " of " << all.size() << " requests" << Qt::endl;
    search->setText(QString());
    settle();

    AdminHeaderView *header = page.table()->header();
    // The same column flips each time: every run sorts all requests.
    const double typeTap = medianMs([&]() { Q_EMIT header->sectionClicked(kVacationTypeColumn); }, []() {});
    const double periodTap =
        medianMs([&]() { Q_EMIT header->sectionClicked(kVacationPeriodColumn); }, []() {});

    report(out, "vacations: keystroke (50,000 requests, filter + summary + model reset)", keystroke,
           kTargetMs);
    report(out, "vacations: header tap \"Typ\" (sort 50,000 + redraw)", typeTap, kTargetMs);
    report(out, "vacations: header tap \"Zeitraum\" (sort 50,000 + redraw)", periodTap, kTargetMs);
}
