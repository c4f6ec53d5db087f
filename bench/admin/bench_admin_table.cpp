// The account page with 50,000 accounts, through its real path: one
// keystroke in the search field (filter, summary, column widths, model
// reset) and one tap on a column header (sort, then the same redraw). Each
// should fit in one frame (16 ms). Figures are medians over repeated runs.

#include "app/admin/accounts/account_admin_screen.h"
#include "app/admin/accounts/account_admin_state.h"
#include "app/admin/accounts/account_table_model.h"
#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_table.h"
#include "app/core/model/json.h"
#include "app/core/records/json_read.h"
#include "app/ui/app_theme.h"
#include "bench/admin/admin_bench_support.h"
#include "bench/admin/bench_timing.h"
#include "bench/admin/vacation_table_bench.h"
#include "bench/datagen/datasets.h"
#include "bench/frame_timing.h"
#include "toolkit/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quorvel;
using quorvel::bench::medianMs;
using quorvel::bench::report;
using quorvel::bench::settle;
using namespace quorvel::app::admin;
using namespace quorvel::bench;

namespace {

constexpr int kAccounts = 50'000;

QList<app::Account> accounts() {
    const QByteArray body = datagen::accountsJson(kAccounts, 20240301);
    return app::records::readList(app::json::requireList(app::json::parse(body), QStringLiteral("body")),
                                  app::accountFromJson);
}

} // namespace

int main(int argc, char *argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    toolkit::ThemeController::instance()->install(app::AppTheme::light(), app::AppTheme::dark(),
                                                  toolkit::ThemeMode::Light);
    QTextStream out(stdout);

    const QList<app::Account> all = accounts();
    AccountServices services;
    services.fetchAccounts = [all]() -> QCoro::Task<QList<app::Account>> {
        QList<app::Account> copy = all;
        co_return copy;
    };
    QElapsedTimer loadTimer;
    loadTimer.start();
    AccountAdminScreen page(services);
    page.resize(1280, 900);
    page.show();
    settle();
    const double loadMs = double(loadTimer.nsecsElapsed()) / 1e6;
    out << "accounts: " << page.model()->rowCount() << " of " << all.size() << Qt::endl;
    out << "first load with every row measured: " << QString::number(loadMs, 'f', 1) << " ms" << Qt::endl;

    QLineEdit *search = page.filterPanel()->searchField();
    // A first letter matches most accounts: the heaviest keystroke.
    int shown = 0;
    const double keystroke = medianMs(
        kRuns,
        [&]() {
            search->setText(QStringLiteral("e"));
            shown = page.model()->rowCount();
        },
        [&]() { search->setText(QString()); });
    out << "keystroke \"e\" shows " << shown << " of " << all.size() << " accounts" << Qt::endl;
    int narrowShown = 0;
    const double narrowKeystroke = medianMs(
        kRuns,
        [&]() {
            search->setText(QStringLiteral("mül"));
            narrowShown = page.model()->rowCount();
        },
        [&]() { search->setText(QStringLiteral("mü")); });
    out << "keystroke \"mü\" -> \"mül\" shows " << narrowShown << " accounts" << Qt::endl;
    search->setText(QString());
    settle();

    AdminHeaderView *header = page.table()->header();
    // The same column flips each time: every run sorts all accounts by name.
    const double nameTap = medianMs(
        kRuns, [&]() { Q_EMIT header->sectionClicked(kAccountNameColumn); }, []() {});
    const double scopesTap = medianMs(
        kRuns, [&]() { Q_EMIT header->sectionClicked(kAccountScopesColumn); }, []() {});
    out << "rows after the taps: " << page.model()->rowCount() << Qt::endl;

    report(out, "keystroke (50,000 accounts, filter + sort order + model reset)", keystroke, kTargetMs);
    report(out, "keystroke, narrow match", narrowKeystroke, kTargetMs);
    report(out, "header tap \"Mitarbeiter\" (sort 50,000 + redraw)", nameTap, kTargetMs);
    report(out, "header tap \"Rollen\" (sort 50,000 + redraw)", scopesTap, kTargetMs);

    benchSickNotePage(out);
    benchVacationPage(out);
    return 0;
}
