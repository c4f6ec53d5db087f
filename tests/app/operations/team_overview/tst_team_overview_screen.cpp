// The team overview through its widgets: with fixture lists for the views,
// a fake admin shell for the taps, and against the devserver for the load.

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/core/platform/platform.h"
#include "app/operations/team_overview/kpi_history_view.h"
#include "app/operations/team_overview/overview_widgets.h"
#include "app/operations/team_overview/team_overview_screen.h"
#include "app/ui/admin_menu_scope.h"
#include "devserver/dev_data.h"
#include "tests/app/operations/team_overview/overview_fixtures.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/overlay.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/chip.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::overview;
using namespace quorvel::test::overview;

namespace {

// Fixed at 14:00, so a service at 9:00 lies earlier on the same day; init installs this time as
// the clock for every test.
const QDateTime kNow(QDate(2025, 6, 18), QTime(14, 0));
const QDate kToday = kNow.date();

// A shell that records the pages its scope is asked to select.
class FakeShell : public QWidget, public AdminMenuHost {
public:
    // Only the first member of the scope is filled: a callback that records each page index it is
    // asked to select.
    AdminMenuScope menuScope() const override {
        return {[this](int index) { selected.append(index); }, {}};
    }
    // Mutable because menuScope is const but its callback appends here.
    mutable QList<int> selected;
};

// a has services today and yesterday, and b has one 12 days back, so b shows up only in 30-day
// figures; the vacation and the sick note both span today.
TeamOverviewData fixture() {
    TeamOverviewData data;
    data.accounts = {technician(QStringLiteral("a"), QStringLiteral("Ada"), QStringLiteral("Lang")),
                     technician(QStringLiteral("b"), QStringLiteral("Ben"), QStringLiteral("Ott"))};
    data.services = {service(QStringLiteral("a"), at(kToday, QTime(9, 0)), QStringLiteral("MONTAGE")),
                     service(QStringLiteral("a"), at(kToday.addDays(-1))),
                     service(QStringLiteral("b"), at(kToday.addDays(-12)), QStringLiteral("ROUTER"),
                             QStringLiteral("APPROVED"))};
    data.vacations = {vacation(kToday.addDays(-2), kToday.addDays(5), QStringLiteral("NEW"))};
    data.sickNotes = {sickNote(kToday.addDays(-1), kToday.addDays(1))};
    return data;
}

// Fetches answered at once: the first `good` loads with `data`, later ones fail.
struct Lists {
    // Tests may edit this before or between loads, and each fetch returns a copy of the lists as
    // they are at that moment.
    TeamOverviewData data = fixture();
    // The first `good` account fetches succeed; the default 1 << 30 is far above anything a test
    // here reaches.
    int good = 1 << 30;
    // Counts account fetches, failed ones included, because the increment happens before the
    // comparison.
    int loads = 0;

    TeamOverviewServices services() {
        TeamOverviewServices s;
        s.fetchAccounts = [this]() -> QCoro::Task<QList<Account>> {
            // Only the account fetch can throw, and the tests below show that this alone makes the
            // whole load fail.
            if (loads++ >= good)
                throw PlainError(QStringLiteral("Verbindung fehlgeschlagen"));
            QList<Account> copy = data.accounts;
            co_return copy;
        };
        s.fetchVacations = [this]() -> QCoro::Task<QList<VacationRequest>> {
            QList<VacationRequest> copy = data.vacations;
            co_return copy;
        };
        s.fetchSickNotes = [this]() -> QCoro::Task<QList<SickNote>> {
            QList<SickNote> copy = data.sickNotes;
            co_return copy;
        };
        s.fetchServices = [this]() -> QCoro::Task<QList<ServiceEntry>> {
            QList<ServiceEntry> copy = data.services;
            co_return copy;
        };
        return s;
    }
};

// Reads the Value text that the accessibility layer reports, or an empty string when no interface
// exists.
QString accessibleValue(QWidget *widget) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Value) : QString();
}

// A page on `lists`, inside `shell` when given, shown after its first load ended.
TeamOverviewScreen *openPage(test::ShellWindow &window, Lists &lists, FakeShell *shell = nullptr) {
    // Each page gets fresh services bound to the same Lists, so `loads` keeps counting across
    // pages.
    auto *page = new TeamOverviewScreen(lists.services());
    // With a shell, the page is laid out inside it; the tap test relies on this to see selections
    // recorded.
    if (shell) {
        (new QVBoxLayout(shell))->addWidget(page);
        window.show(shell);
    } else {
        window.show(page);
    }
    // The callers check that the load has ended.
    [[maybe_unused]] const bool ended = QTest::qWaitFor([page]() { return !page->isLoading(); });
    return page;
}

// Cards are looked up with the Kpi value as the index, so the card order must follow the enum.
KpiCard *card(TeamOverviewScreen *page, Kpi kpi) {
    return page->kpiGrid()->cards().at(qsizetype(kpi));
}

} // namespace

class TestTeamOverviewScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh clock per test pins today to kNow for the page; cleanup drops it again.
    void init() { m_clock = std::make_unique<toolkit::ScopedClock>(kNow); }
    void cleanup() { m_clock.reset(); }

    void showsTheFiguresAndSwitchesThePeriod() {
        Lists lists;
        test::ShellWindow window(QSize(1280, 900));
        TeamOverviewScreen *page = openPage(window, lists);
        QVERIFY(!page->isLoading());
        QCOMPARE(lists.loads, 1);

        QStringList pills;
        for (CounterPill *pill : page->counters())
            pills.append(pill->text());
        // Two fixture services are pending (b's is APPROVED), and the vacation and the sick note
        // both span today.
        QCOMPARE(pills, (QStringList{QStringLiteral("Offene Services: 2"), QStringLiteral("Krank heute: 1"),
                                     QStringLiteral("Urlaub heute: 1")}));
        QCOMPARE(card(page, Kpi::Services)->accessibleName(), QStringLiteral("Services: 3"));
        QCOMPARE(card(page, Kpi::Vacations)->accessibleName(), QStringLiteral("Urlaube: 1"));
        // Two services in the last 7 days against one in the 7 days before (12 days back) give
        // +100%.
        QCOMPARE(card(page, Kpi::Services)->figure().trend->text, QStringLiteral("+100% vs 7T"));
        QCOMPARE(card(page, Kpi::Services)->figure().series.size(), 7);
        QVERIFY(page->periodChip(7)->isChecked());
        QCOMPARE(page->heatmap()->days().size(), 7);
        QCOMPARE(page->heatmap()->days().last().count, 3); // one service, the vacation, the sick note
        QCOMPARE(page->rankingsTitle()->text(), QStringLiteral("Top Rankings (Letzte 7 Tage)"));
        // Ben's only service is 12 days back, so Ada holds both current services.
        QCOMPARE(accessibleValue(page->technicianRanking()), QStringLiteral("Ada Lang, 2 · 100%"));
        // NORMAL and NEW come from the fixture defaults for the vacation type and the sick-note
        // status.
        QCOMPARE(accessibleValue(page->timeline()),
                 QStringLiteral("Service: MONTAGE; Urlaub: NORMAL; Krank: NEW"));

        QTest::mouseClick(page->periodChip(30), Qt::LeftButton);
        QVERIFY(page->periodChip(30)->isChecked());
        QVERIFY(!page->periodChip(7)->isChecked());
        // A period change recomputes from the lists already loaded, and no fetch runs.
        QCOMPARE(lists.loads, 1); // nothing reloaded
        QCOMPARE(page->heatmap()->days().size(), 30);
        QCOMPARE(card(page, Kpi::Services)->figure().series.size(), 30);
        QCOMPARE(page->rankingsTitle()->text(), QStringLiteral("Top Rankings (Letzte 30 Tage)"));
        // Over 30 days Ben's service counts too: 2 of 3 rounds to 67% and 1 of 3 to 33%.
        QCOMPARE(accessibleValue(page->technicianRanking()),
                 QStringLiteral("Ada Lang, 2 · 67%; Ben Ott, 1 · 33%"));

        // By keyboard the segments are one radio group: one Tab stop, the arrows choose.
        for (int days : {7, 30}) {
            // Only the checked segment accepts Tab focus.
            QAccessibleInterface *segment = QAccessible::queryAccessibleInterface(page->periodChip(days));
            QCOMPARE(segment->role(), QAccessible::RadioButton);
            QCOMPARE(bool(segment->state().checked), days == 30);
            QCOMPARE(bool(page->periodChip(days)->focusPolicy() & Qt::TabFocus), days == 30);
        }
        page->periodChip(30)->setFocus(Qt::TabFocusReason);
        // Left moves focus to the 7-day segment, checks it and moves the Tab stop with it.
        QTest::keyClick(page->periodChip(30), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), page->periodChip(7));
        QVERIFY(page->periodChip(7)->isChecked());
        QCOMPARE(page->heatmap()->days().size(), 7);
        QVERIFY(page->periodChip(7)->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(page->periodChip(30)->focusPolicy() & Qt::TabFocus));
    }

    void emptyListsSayNothingHappened() {
        Lists lists;
        // All 150 services lie 100 days back: outside both 7-day windows, yet still pending.
        lists.data = {};
        // Long before every window: counted today, in no figure over days.
        for (int i = 0; i < 150; ++i)
            lists.data.services.append(service(QStringLiteral("a"), at(kToday.addDays(-100))));
        test::ShellWindow window(QSize(800, 900));
        TeamOverviewScreen *page = openPage(window, lists);
        QVERIFY(!page->isLoading());
        CounterPill *pending = page->counters().first();
        QCOMPARE(pending->text(), QStringLiteral("Offene Services: 150"));
        test::settle();
        // The narrow window must not squeeze the pill below its size hint.
        QCOMPARE(pending->width(), pending->sizeHint().width()); // the number is never cut off
        QCOMPARE(accessibleValue(page->timeline()), QStringLiteral("Keine Einträge für heute."));
        QCOMPARE(accessibleValue(page->typeRanking()), QStringLiteral("Keine Daten in den letzten 7 Tagen."));
        // With nothing in either window, the services card shows no trend.
        QVERIFY(!card(page, Kpi::Services)->figure().trend);
        QCOMPARE(page->heatmap()->days().size(), 7);
    }

    void heatmapTooltip() {
        Lists lists;
        test::ShellWindow window(QSize(1280, 900));
        TeamOverviewScreen *page = openPage(window, lists);
        QVERIFY(!page->isLoading());
        ActivityHeatmap *heatmap = page->heatmap();
        // Yesterday has the service, the vacation and the sick note, which gives the 3 in the
        // tooltip.
        const QRect square = heatmap->squareRect(5); // yesterday
        QVERIFY(!square.isEmpty());
        // A ToolTip help event at the square's centre, in local and global coordinates, as the
        // mouse would send it.
        QHelpEvent help(QEvent::ToolTip, square.center(), heatmap->mapToGlobal(square.center()));
        QCoreApplication::sendEvent(heatmap, &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("17.06 · 3 Aktivitäten"));
    }

    void kpiColumnsFollowTheGridWidth() {
        Lists lists;
        test::ShellWindow window(QSize(1280, 900));
        TeamOverviewScreen *page = openPage(window, lists);
        QVERIFY(!page->isLoading());
        KpiGrid *grid = page->kpiGrid();
        const QList<std::pair<int, int>> widthsAndColumns{{1201, 4}, {1200, 3}, {901, 3}, {900, 2}, {480, 2}};
        for (const auto &[width, columns] : widthsAndColumns) {
            const QMargins m = grid->contentsMargins(); // the width available lies inside them
            // The thresholds apply to the width inside the margins, so the margins are added to
            // reach exactly that inner width.
            const int outer = width + m.left() + m.right();
            // Sized with heightForWidth so the grid gets the height its rows need at that width.
            grid->resize(outer, grid->heightForWidth(outer));
            QCOMPARE(grid->columns(), columns);
            int inFirstRow = 0;
            // Cards whose top sits on the top margin form the first row, and their number must
            // equal the column count.
            for (KpiCard *c : grid->cards())
                inFirstRow += c->y() == m.top() ? 1 : 0;
            QCOMPARE(inFirstRow, columns);
            const QSize cell = grid->cards().first()->size();
            // Whole-pixel sizes keep the ratio only close to kpiCellRatio, hence the tolerance of
            // 0.03.
            QVERIFY2(qAbs(qreal(cell.width()) / cell.height() - kpiCellRatio(width)) < 0.03,
                     qPrintable(QString::number(width)));
        }
    }

    void rankingsStandSideBySideFrom900Px() {
        Lists lists;
        test::ShellWindow window(QSize(1280, 900));
        TeamOverviewScreen *page = openPage(window, lists);
        // The rankings are compared through their parent widgets, the boxes that the section lays
        // out.
        QWidget *technicians = page->technicianRanking()->parentWidget();
        QWidget *types = page->typeRanking()->parentWidget();
        QVERIFY(page->rankingsSection()->width() >= 900);
        QCOMPARE(technicians->y(), types->y());
        // QRect::right is x + width - 1, so this difference is the gap between the boxes, 12 px.
        QCOMPARE(types->x() - technicians->geometry().right() - 1, 12);

        // Below 900 px the boxes stack: same x, with the second below the first.
        window.resize(QSize(800, 900));
        test::settle();
        QVERIFY(page->rankingsSection()->width() < 900);
        QCOMPARE(technicians->x(), types->x());
        QVERIFY(types->y() > technicians->geometry().bottom());
    }

    void cardTapSelectsItsPageThroughTheScope() {
        Lists lists;
        test::ShellWindow window(QSize(1280, 900));
        auto *shell = new FakeShell;
        TeamOverviewScreen *page = openPage(window, lists, shell);
        QVERIFY(!page->isLoading());
        // Vacations, Sick, Services (by the Space key) and Technicians must select pages 1, 4, 5
        // and 3, in that order.
        QTest::mouseClick(card(page, Kpi::Vacations), Qt::LeftButton);
        QTest::mouseClick(card(page, Kpi::Sick), Qt::LeftButton);
        card(page, Kpi::Services)->setFocus();
        QTest::keyClick(card(page, Kpi::Services), Qt::Key_Space);
        QTest::mouseClick(card(page, Kpi::Technicians), Qt::LeftButton);
        QCOMPARE(shell->selected, (QList<int>{1, 4, 5, 3}));

        // Outside a shell a tap does nothing.
        FakeShell elsewhere;
        // Opened in the same window without a shell; a tap then opens no overlay.
        TeamOverviewScreen *alone = openPage(window, lists);
        QVERIFY(!alone->isLoading());
        QTest::mouseClick(card(alone, Kpi::Vacations), Qt::LeftButton);
        QVERIFY(elsewhere.selected.isEmpty());
        QCOMPARE(window.navigator()->overlays()->count(), 0);
    }

    void longPressShowsTheHistory_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("wide: dialog") << QSize(1280, 900) << true;
        QTest::newRow("narrow: sheet") << QSize(800, 900) << false;
    }
    void longPressShowsTheHistory() {
        QFETCH(QSize, size);
        QFETCH(bool, dialog);
        Lists lists;
        // Thirty services for b, one on each day from today back to 29 days ago, on top of the
        // fixture's three.
        for (int back = 0; back < 30; ++back)
            lists.data.services.append(service(QStringLiteral("b"), at(kToday.addDays(-back))));
        test::ShellWindow window(size);
        auto *shell = new FakeShell;
        TeamOverviewScreen *page = openPage(window, lists, shell);
        QVERIFY(!page->isLoading());
        page->state()->setPeriodDays(30); // the history keeps 7 and 30 days whatever the period

        KpiCard *services = card(page, Kpi::Services);
        // The press is held while waiting for the overlay, so the long press fires before the
        // release.
        QTest::mousePress(services, Qt::LeftButton);
        QTRY_COMPARE(window.navigator()->overlays()->count(), 1);
        QTest::mouseRelease(services, Qt::LeftButton);
        QVERIFY(shell->selected.isEmpty()); // a long press is no tap
        toolkit::ModalOverlay *overlay = window.navigator()->overlays()->top();
        // Wide windows open a dialog and narrow ones a sheet.
        QCOMPARE(overlay->kind() == toolkit::ModalOverlay::Kind::Dialog, dialog);
        // The view may sit inside the overlay's content or be the content itself.
        auto *history = overlay->content()->findChild<KpiHistoryView *>();
        if (!history)
            history = qobject_cast<KpiHistoryView *>(overlay->content());
        QVERIFY(history);
        if (dialog)
            QVERIFY(history->width() <= 420);
        QCOMPARE(history->findChild<QLabel *>(QStringLiteral("kpiHistoryTitle"))->text(),
                 QStringLiteral("Services"));
        QCOMPARE(history->sum7()->text(), QStringLiteral("9"));   // 7 of the thirty, today's and yesterday's
        QCOMPARE(history->sum30()->text(), QStringLiteral("33")); // the thirty and the fixture's three
        QCOMPARE(history->sparkline7()->series().size(), 7);
        QCOMPARE(history->sparkline30()->series().size(), 30);
        QTest::mouseClick(history->closeButton(), Qt::LeftButton);
        QTRY_COMPARE(window.navigator()->overlays()->count(), 0);

        // The context menu (right button, menu key) opens it as well.
        KpiCard *sick = card(page, Kpi::Sick);
        // A keyboard context-menu event, as the menu key sends, opens the sick card's history as
        // well, without selecting a page.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(4, 4), sick->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(sick, &menu);
        QTRY_COMPARE(window.navigator()->overlays()->count(), 1);
        QVERIFY(shell->selected.isEmpty());
    }

    void failedLoadAfterSuccessKeepsTheFiguresAndSaysSo() {
        Lists lists;
        // Only the first load succeeds; the refresh is the second account fetch and throws.
        lists.good = 1;
        test::ShellWindow window(QSize(1280, 900));
        TeamOverviewScreen *page = openPage(window, lists);
        QVERIFY(!page->isLoading());
        QVERIFY(!page->loadFailure()->isVisible());

        // Registered before the click, so the expected warning is matched and not reported as a
        // failure.
        QTest::ignoreMessage(QtWarningMsg,
                             "Fehler beim Laden der Dashboard-Stats: Exception: Verbindung fehlgeschlagen");
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        QTRY_VERIFY(page->loadFailure()->isVisible());
        QVERIFY(!page->isLoading());
        // The figures from the first load stay visible next to the failure notice.
        QVERIFY(page->figures()->isVisible());
        QCOMPARE(card(page, Kpi::Services)->accessibleName(), QStringLiteral("Services: 3"));
        QCOMPARE(page->counters().at(0)->text(), QStringLiteral("Offene Services: 2"));

        // Raising the limit lets the retry, the third fetch, succeed and hide the notice.
        lists.good = 1 << 30;
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(!page->loadFailure()->isVisible());
        QCOMPARE(lists.loads, 3);
    }

    void failedFirstLoadShowsNoFigures() {
        Lists lists;
        // The very first fetch throws.
        lists.good = 0;
        test::ShellWindow window(QSize(800, 900));
        QTest::ignoreMessage(QtWarningMsg,
                             "Fehler beim Laden der Dashboard-Stats: Exception: Verbindung fehlgeschlagen");
        // Created directly because openPage would wait for the load; the expected warning is
        // registered before the page exists.
        auto *page = new TeamOverviewScreen(lists.services());
        window.show(page);
        QTRY_VERIFY(page->loadFailure()->isVisible());
        QVERIFY(!page->figures()->isVisible());
        QVERIFY(page->retryButton()->isVisible());
    }

    void loadsFromTheBackend() {
        test::ApiBackend backend;
        // The app side of the backend's hub becomes the platform for the page, and it is removed
        // again at the end.
        Platform::install(backend.hub.appSide());
        // Signs in as the seeded company admin, then fetches the lists the page will load, to
        // derive the expected counts.
        backend.signInAs(QString::fromLatin1(devserver::seed::kCompanyAdminId));
        test::await(backend.api.fetchMe());
        const QList<Account> accounts = test::await(backend.api.fetchAccounts());
        const QList<ServiceEntry> entries = test::await(backend.api.fetchAdminServices());
        {
            test::ShellWindow window(QSize(1280, 900), backend.api);
            auto *page = new TeamOverviewScreen(backend.api);
            window.show(page);
            // Waits up to 10 s for the load against the backend.
            QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 10000);
            QVERIFY(!page->state()->loadFailed());
            int technicians = 0;
            for (const Account &a : accounts)
                technicians += hasScope(a, UserScope::TECHNICIAN) ? 1 : 0;
            // Technicians are counted by scope on the fetched accounts, and services by the number
            // of admin entries.
            QCOMPARE(page->state()->counters().technicians, technicians);
            QCOMPARE(page->state()->counters().services, int(entries.size()));
        }
        // The window's scope has closed before the platform is uninstalled.
        Platform::install(nullptr);
    }

private:
    // Held by pointer so that init and cleanup can create and drop a ScopedClock for each test.
    std::unique_ptr<toolkit::ScopedClock> m_clock;
};

QTEST_MAIN(TestTeamOverviewScreen)
#include "tst_team_overview_screen.moc"
