// The payslip page with 50,000 payslips of 300 employees beside its anchor.

#include "app/admin/payslips/payslip_admin_rules.h"
#include "app/admin/payslips/payslip_admin_screen.h"
#include "app/core/vocabulary/euro_format.h"
#include "bench/admin/admin_bench_support.h"
#include "bench/admin/page_bench.h"
#include "bench/datagen/datasets.h"

namespace quorvel::bench {

namespace {

// Both the page and the anchor get this many records; it is also the size reserved for the list
// and the record count in the page case.
constexpr int kPayslips = 50'000;
constexpr int kEmployees = 300;

// Builds kEmployees accounts with ids acc-0 upward; the first name cycles with the index, the last
// name advances every eight ids and carries the index as suffix, so each full name is distinct,
// e.g. i = 13 takes first[5] and last[1] followed by 13.
QList<app::Account> employees() {
    static const char *const first[] = {"Lukas",  "Maria", "Jonas", "Sophie",
                                        "Mehmet", "Anna",  "Felix", "Lea"};
    static const char *const last[] = {"Hoffmann", "Yılmaz", "Müller", "Wagner", "Becker", "Schulz"};
    QList<app::Account> accounts;
    for (int i = 0; i < kEmployees; ++i) {
        app::Account a;
        a.id = QStringLiteral("acc-%1").arg(i);
        a.firstname = QString::fromUtf8(first[i % std::size(first)]);
        a.lastname = QString::fromUtf8(last[(i / 8) % std::size(last)]) + QString::number(i);
        accounts.append(a);
    }
    return accounts;
}

// About fourteen years of monthly payslips, now and then one whose employee is gone.
QList<app::Payslip> payslips() {
    datagen::Random random(20250601);
    QList<app::Payslip> list;
    list.reserve(kPayslips);
    for (int i = 0; i < kPayslips; ++i) {
        app::Payslip p;
        p.id = QStringLiteral("ps-%1").arg(i);
        // The account index is drawn from a range kEmployees + 5 wide, so ids past the last
        // account made by employees() match no account.
        p.accountId = QStringLiteral("acc-%1").arg(random.below(kEmployees + 5));
        const QDate month = QDate(2012, 1, 1).addMonths(int(random.below(14 * 12)));
        // Day offsets stay under 28 so every month, February included, holds the date; each
        // payslip is stamped at 09:00 of that day.
        p.date = month.addDays(qint64(random.below(28))).startOfDay().addSecs(9 * 3600);
        // Whole cents from 120,000 upward, divided by 100, give net amounts from 1,200.00 euros
        // with two decimals.
        p.netAmount = double(120'000 + random.below(480'000)) / 100.0;
        list.append(p);
    }
    return list;
}

} // namespace

void benchPayslipPage(QTextStream &out) {
    using namespace app::admin;
    // The heap is read before the payslips and accounts are made, so recordBytes covers both lists
    // and the page's memory target is set from them.
    const double before = heapBytes();
    const QList<app::Payslip> all = payslips();
    const QList<app::Account> accounts = employees();
    PageCase c{"payslips",
               int(all.size()),
               heapBytes() - before,
               QStringLiteral("e"),
               QStringLiteral("mär"),
               QStringLiteral("märz"),
               {kPayslipEmployeeColumn, kPayslipNetColumn}};
    // The account lookup is built inside the lambda so the anchor's first load includes it,
    // followed by six texts per payslip for the plain table.
    const AnchorFigures anchor = measureAnchor(
        [&]() {
            AccountsById byId;
            for (const app::Account &a : accounts)
                byId.insert(a.id, a);
            QList<AnchorRow> rows;
            rows.reserve(all.size());
            for (const app::Payslip &p : all)
                rows.append({payslipEmployeeName(p.accountId, byId), payslipMonthText(p.date),
                             payslipDateText(p.date), app::formatEuro(p.netAmount), p.accountId, p.id});
            return rows;
        },
        c.query, c.narrowBefore, c.narrow);
    PayslipServices services;
    // Each fetch hands back a further copy of the captured list and answers without waiting.
    services.fetchPayslips = [all]() -> QCoro::Task<QList<app::Payslip>> {
        QList<app::Payslip> copy = all;
        co_return copy;
    };
    services.fetchAccounts = [accounts]() -> QCoro::Task<QList<app::Account>> {
        QList<app::Account> copy = accounts;
        co_return copy;
    };
    services.loadSkipConfidential = []() -> QCoro::Task<bool> {
        co_return false;
    };
    benchPage<PayslipAdminScreen>(
        out, c, [&]() { return new PayslipAdminScreen(services); }, anchor);
}

} // namespace quorvel::bench
