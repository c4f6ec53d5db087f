// The administration table pages with 50,000 records each, through their
// real paths, beside a plain Qt table over the same records: first load,
// the event loop while loading, memory, and keystrokes, chip and header taps
// up to the repainted view (one frame, 16 ms, each).

#include "app/admin/accounts/account_admin_screen.h"
#include "app/admin/accounts/account_table.h"
#include "app/core/model/json.h"
#include "app/core/records/json_read.h"
#include "app/core/vocabulary/account_text.h"
#include "app/ui/app_theme.h"
#include "bench/admin/admin_bench_support.h"
#include "bench/admin/page_bench.h"
#include "bench/datagen/datasets.h"
#include "toolkit/theme/theme_controller.h"

#include <QApplication>
#include <QTextStream>

using namespace quorvel;
using namespace quorvel::app::admin;
using namespace quorvel::bench;

namespace {

// The number of records for the account page case, the same size as the other pages' benchmarks.
constexpr int kAccounts = 50'000;

// Generates the accounts JSON with a fixed seed, so every run measures the same records, and reads
// it through the app's own JSON parser and account reader.
QList<app::Account> accounts() {
    const QByteArray body = datagen::accountsJson(kAccounts, 20240301);
    return app::records::readList(app::json::requireList(app::json::parse(body), QStringLiteral("body")),
                                  app::accountFromJson);
}

void benchAccountPage(QTextStream &out) {
    // The heap growth across building the list is recorded as the memory the records take.
    const double before = heapBytes();
    const QList<app::Account> all = accounts();
    PageCase c{"accounts",
               int(all.size()),
               heapBytes() - before,
               QStringLiteral("e"),
               QStringLiteral("mü"),
               QStringLiteral("mül"),
               {kAccountNameColumn, kAccountScopesColumn}};
    // The plain-table anchor gets one row of display strings per account, built with the same text
    // functions the page uses, so both sides show identical cells.
    const AnchorFigures anchor = measureAnchor(
        [&]() {
            QList<AnchorRow> rows;
            rows.reserve(all.size());
            for (const app::Account &a : all)
                rows.append({app::accountFullName(a), a.email, accountScopeText(a),
                             accountCellText(a, kAccountBaeColumn),
                             accountCellText(a, kAccountWorkingDaysColumn), accountCreatedDateText(a)});
            return rows;
        },
        c.query, c.narrowBefore, c.narrow);
    AccountServices services;
    // The fake service returns a copy of the prepared list on each call, so the page loads the
    // same records without network or parsing.
    services.fetchAccounts = [all]() -> QCoro::Task<QList<app::Account>> {
        QList<app::Account> copy = all;
        co_return copy;
    };
    benchPage<AccountAdminScreen>(
        out, c, [&]() { return new AccountAdminScreen(services); }, anchor);
}

} // namespace

int main(int argc, char *argv[]) {
    // Defaults to the offscreen platform so the benchmark runs without a display; a platform
    // already set in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Installs the themes in light mode before any page is built.
    toolkit::ThemeController::instance()->install(app::AppTheme::light(), app::AppTheme::dark(),
                                                  toolkit::ThemeMode::Light);
    QTextStream out(stdout);
    // An optional first argument picks one page; with no argument all four run in order, and any
    // other value runs none.
    const QString only = application.arguments().value(1);
    if (only.isEmpty() || only == u"accounts")
        benchAccountPage(out);
    if (only.isEmpty() || only == u"sick")
        benchSickNotePage(out);
    if (only.isEmpty() || only == u"vacations")
        benchVacationPage(out);
    if (only.isEmpty() || only == u"payslips")
        benchPayslipPage(out);
    return 0;
}
