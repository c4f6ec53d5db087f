// The company page through its widgets against the devserver: the gate,
// the counters and the search, and the creation of a company.

#include "app/admin/companies/company_admin_screen.h"
#include "app/admin/companies/company_admin_state.h"
#include "app/admin/companies/company_tiles.h"
#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/alert_dialog.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;

namespace {

// Ids come out in the model's order, which is the search-filtered list the tiles show.
QStringList tileIds(const CompanyAdminScreen *page) {
    QStringList ids;
    for (const Company &c : page->model()->companies())
        ids.append(c.id);
    return ids;
}

// Each chip becomes "label=value" in chip order, so one comparison checks labels, values and order
// together.
QStringList chipValues(const CompanyAdminScreen *page) {
    QStringList values;
    for (const CompanyStatChip *chip : page->statChips())
        values.append(chip->label() + u'=' + chip->value());
    return values;
}

} // namespace

// init gives every test a fresh backend and a 1280×900 shell window, and cleanup tears them down.
class TestCompanyAdminScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void gateShowsOnlyTheNoticeButLoadsAnyway_data();
    void gateShowsOnlyTheNoticeButLoadsAnyway();
    void countersCoverAllWhileTilesFollowTheSearch();
    void createSendsTheTrimmedNameAndReloads();
    void blankNameSendsAndShowsNothing();
    void failedCreateSaysSoAndDoesNotReload();
    void gridTakesThreeColumnsOnlyBeyond1200();

private:
    CompanyAdminScreen *openPage(const char *signedInId);
    toolkit::AlertDialog *openCreateDialog(CompanyAdminScreen *page);
    int requests(const QByteArray &method) const;

    std::unique_ptr<test::ApiBackend> m_backend;
    std::unique_ptr<test::ShellWindow> m_window;
    // Holds the text of each snack bar in the order shown; init clears it, so every test starts
    // empty.
    QStringList m_snackBars;
};

void TestCompanyAdminScreen::init() {
    m_backend = std::make_unique<test::ApiBackend>();
    // The platform uses the backend's app side of the hub; cleanup uninstalls it before the
    // backend is destroyed.
    Platform::install(m_backend->hub.appSide());
    // A company whose id holds upper-case letters, for the search.
    devserver::DevCompany extra;
    extra.id = QStringLiteral("QAB-17");
    extra.name = QStringLiteral("Rheinblick Glasfaser");
    extra.payslip = true;
    // Appended after the four seed companies, it brings the total to 5, ends last in the backend's
    // order and adds a second payslip company.
    m_backend->server.data().business().companies.append(extra);
    // At 1280 px the grid gets 1224 px, which gives three columns.
    m_window = std::make_unique<test::ShellWindow>(QSize(1280, 900), m_backend->api);
    m_snackBars.clear();
    connect(m_window->navigator()->snackBars(), &toolkit::SnackBarHost::snackBarShown, this,
            [this](toolkit::SnackBar *bar) { m_snackBars.append(bar->text()); });
}

void TestCompanyAdminScreen::cleanup() {
    // Teardown runs in reverse of setup: the window built on the backend's api goes first, then
    // the platform hook, then the backend.
    m_window.reset();
    Platform::install(nullptr);
    m_backend.reset();
}

// Signs in and fetches the account so the page's gate knows it, shows the page, then waits until
// the first load has finished and settled.
CompanyAdminScreen *TestCompanyAdminScreen::openPage(const char *signedInId) {
    m_backend->signInAs(QString::fromLatin1(signedInId));
    test::await(m_backend->api.fetchMe());
    auto *page = new CompanyAdminScreen(m_backend->api);
    m_window->show(page);
    // QTRY_VERIFY returns from the enclosing function when it fails, which needs a void function;
    // the lambda provides one inside this pointer-returning helper.
    [&]() {
        QTRY_VERIFY(!page->state()->isLoading());
    }();
    test::settle();
    return page;
}

// Counts recorded requests to /admin/company with the given method; the bool comparison adds 0 or
// 1 per request.
int TestCompanyAdminScreen::requests(const QByteArray &method) const {
    int count = 0;
    for (const devserver::RecordedRequest &r : m_backend->server.requestsTo(QStringLiteral("/admin/company")))
        count += r.method == method;
    return count;
}

toolkit::AlertDialog *TestCompanyAdminScreen::openCreateDialog(CompanyAdminScreen *page) {
    page->createButton()->click();
    toolkit::AlertDialog *dialog = nullptr;
    [&]() {
        // The assignment inside the condition stores the dialog on the pass that succeeds; if the
        // wait times out, dialog can stay null, so callers check it with QVERIFY.
        QTRY_VERIFY(m_window->navigator()->overlays()->top() &&
                    (dialog = qobject_cast<toolkit::AlertDialog *>(
                         m_window->navigator()->overlays()->top()->content())));
    }();
    return dialog;
}

// signedIn is who the backend sees, knownAccount is whether the page's account was fetched,
// permitted is the expected gate outcome, and loadFails is whether the first GET is refused.
void TestCompanyAdminScreen::gateShowsOnlyTheNoticeButLoadsAnyway_data() {
    QTest::addColumn<QString>("signedIn");
    QTest::addColumn<bool>("knownAccount");
    QTest::addColumn<bool>("permitted");
    QTest::addColumn<bool>("loadFails");
    // The company admin's load is refused by the backend; its message shows above the notice.
    QTest::newRow("company admin") << QString::fromLatin1(devserver::seed::kCompanyAdminId) << true << false
                                   << true;
    // The backend would accept the super admin, but without fetchMe the page has no account, so it
    // is denied while its load still succeeds.
    QTest::newRow("no signed-in account")
        << QString::fromLatin1(devserver::seed::kSuperAdminId) << false << false << false;
    QTest::newRow("super admin") << QString::fromLatin1(devserver::seed::kSuperAdminId) << true << true
                                 << false;
}

// In every row the page issues exactly one GET, even when it only shows the denied notice.
void TestCompanyAdminScreen::gateShowsOnlyTheNoticeButLoadsAnyway() {
    QFETCH(QString, signedIn);
    QFETCH(bool, knownAccount);
    QFETCH(bool, permitted);
    QFETCH(bool, loadFails);
    m_backend->signInAs(signedIn);
    if (knownAccount)
        test::await(m_backend->api.fetchMe());
    auto *page = new CompanyAdminScreen(m_backend->api);
    m_window->show(page);
    // Not permitted: the notice, also while the load runs.
    QCOMPARE(page->deniedLabel()->isVisible(), !permitted);
    // The notice text is set whether or not the notice is visible.
    QCOMPARE(page->deniedLabel()->text(), QStringLiteral("Keine Berechtigung"));
    QTRY_VERIFY(!page->state()->isLoading());
    QCOMPARE(requests("GET"), 1);
    QCOMPARE(page->deniedLabel()->isVisible(), !permitted);
    QCOMPARE(page->tiles()->isVisible(), permitted);
    QCOMPARE(page->countLabel()->isVisible(), permitted);
    if (loadFails) {
        // The refused load is reported through one snack bar carrying the load-error prefix.
        QTRY_COMPARE(m_snackBars.size(), 1);
        QVERIFY2(m_snackBars.first().startsWith(QStringLiteral("Fehler beim Laden: ")),
                 qPrintable(m_snackBars.first()));
    } else {
        QVERIFY(m_snackBars.isEmpty());
        // Five companies: four from the seed plus the one added in init.
        QCOMPARE(page->state()->companies().size(), 5);
    }
}

void TestCompanyAdminScreen::countersCoverAllWhileTilesFollowTheSearch() {
    CompanyAdminScreen *page = openPage(devserver::seed::kSuperAdminId);
    // Four seed companies (one a SUB_HOLDER, one sub-link active, three with provision,
    // two with ranking, one with payslip) and the one of this test with payslip.
    const QStringList all{u"Gesamt=5"_s,    u"Sub‑Holder=1"_s, u"Sub‑Aktiv=1"_s,
                          u"Provision=3"_s, u"Ranking=2"_s,    u"Payslip=2"_s};
    QCOMPARE(chipValues(page), all);
    // The count label follows the total, not the filtered tiles.
    QCOMPARE(page->countLabel()->text(), QStringLiteral("5 Firmen im System"));
    QCOMPARE(page->model()->rowCount(), 5);
    QVERIFY(!page->clearSearchAction()->isVisible());

    // Lower-case "qab" matches the upper-case id "QAB-17", and typing key by key updates the
    // search on each character.
    QTest::keyClicks(page->searchField(), QStringLiteral("qab"));
    QCOMPARE(tileIds(page), QStringList{u"QAB-17"_s});
    QCOMPARE(chipValues(page), all);
    QCOMPARE(page->countLabel()->text(), QStringLiteral("5 Firmen im System"));
    QVERIFY(page->clearSearchAction()->isVisible());

    // No match hides the tile view and shows the empty state instead.
    page->searchField()->setText(QStringLiteral("kein treffer"));
    QCOMPARE(page->model()->rowCount(), 0);
    QVERIFY(page->emptyState()->isVisible());
    QVERIFY(!page->tiles()->isVisible());

    // A search of blanks counts as no search and brings back all five rows.
    page->searchField()->setText(QStringLiteral("   "));
    QCOMPARE(page->model()->rowCount(), 5);
    // The clear action empties both the field and the state's search, then hides itself.
    page->clearSearchAction()->trigger();
    QCOMPARE(page->searchField()->text(), QString());
    QCOMPARE(page->state()->search(), QString());
    QVERIFY(!page->clearSearchAction()->isVisible());
    // The backend's order, unsorted: the test's company came last.
    QCOMPARE(tileIds(page).last(), QStringLiteral("QAB-17"));
}

// Creating a company posts the trimmed name, reloads the list and reports no error.
void TestCompanyAdminScreen::createSendsTheTrimmedNameAndReloads() {
    CompanyAdminScreen *page = openPage(devserver::seed::kSuperAdminId);
    toolkit::AlertDialog *dialog = openCreateDialog(page);
    QVERIFY(dialog);
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("companyNameField"));
    QVERIFY(field);
    QTest::keyClicks(field, QStringLiteral("  Havelblick Montage  "));
    dialog->findChild<QPushButton *>(QStringLiteral("createCompanyConfirm"))->click();
    // The second GET is the reload after the POST has succeeded.
    QTRY_COMPARE(requests("GET"), 2);
    QTRY_VERIFY(!page->state()->isLoading());
    QCOMPARE(requests("POST"), 1);
    // Requests are recorded in order: the first GET, then the POST at index 1, then the reload.
    const QByteArray body = m_backend->server.requestsTo(QStringLiteral("/admin/company")).at(1).body;
    QCOMPARE(QJsonDocument::fromJson(body).object().value(QStringLiteral("name")).toString(),
             QStringLiteral("Havelblick Montage"));
    // 6 = the five companies before the create plus the new one.
    QCOMPARE(page->countLabel()->text(), QStringLiteral("6 Firmen im System"));
    QVERIFY(m_snackBars.isEmpty());
}

void TestCompanyAdminScreen::blankNameSendsAndShowsNothing() {
    CompanyAdminScreen *page = openPage(devserver::seed::kSuperAdminId);
    // The first pass confirms a blank name and the second cancels a real name; neither may send
    // anything.
    for (const bool confirm : {true, false}) {
        toolkit::AlertDialog *dialog = openCreateDialog(page);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("companyNameField")),
                         confirm ? QStringLiteral("   ") : QStringLiteral("Abgebrochen GmbH"));
        dialog
            ->findChild<QPushButton *>(
                QString::fromLatin1(confirm ? "createCompanyConfirm" : "createCompanyCancel"))
            ->click();
        // Each pass waits for the dialog to close before the next one opens its own.
        QTRY_COMPARE(m_window->navigator()->overlays()->count(), 0);
    }
    QTest::qWait(50); // only shows that nothing follows
    QCOMPARE(requests("POST"), 0);
    // The only GET is the first load, so neither pass triggered a reload.
    QCOMPARE(requests("GET"), 1);
    QVERIFY(m_snackBars.isEmpty());
}

void TestCompanyAdminScreen::failedCreateSaysSoAndDoesNotReload() {
    CompanyAdminScreen *page = openPage(devserver::seed::kSuperAdminId);
    // This is set after the page has loaded, so only the create that follows meets the 500 answer.
    m_backend->server.answerWith(QStringLiteral("/admin/company"), 500,
                                 QByteArrayLiteral(R"({"message":"kaputt"})"));
    toolkit::AlertDialog *dialog = openCreateDialog(page);
    QVERIFY(dialog);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("companyNameField")),
                     QStringLiteral("Neue Firma"));
    dialog->findChild<QPushButton *>(QStringLiteral("createCompanyConfirm"))->click();
    QTRY_COMPARE(m_snackBars.size(), 1);
    QVERIFY2(m_snackBars.first().startsWith(QStringLiteral("Fehler beim Anlegen: ")),
             qPrintable(m_snackBars.first()));
    QCOMPARE(requests("POST"), 1);
    // One GET and five rows: a failed create reloads nothing and leaves the tiles as they were.
    QCOMPARE(requests("GET"), 1);
    QCOMPARE(page->model()->rowCount(), 5);
}

void TestCompanyAdminScreen::gridTakesThreeColumnsOnlyBeyond1200() {
    // The window is sized before the page opens, so the first layout already has two columns.
    m_window->resize(QSize(1100, 900));
    CompanyAdminScreen *page = openPage(devserver::seed::kSuperAdminId);
    QListView *tiles = page->tiles();
    QCOMPARE(page->gridColumns(), 2);
    // A tile's cell is a column's share of the view, less the scroll bar's room,
    // which stays kept free whether the bar shows or not.
    const auto usable = [tiles]() {
        // The room the scroll bar asks for is taken off the view's width whether or not the bar is
        // shown.
        return tiles->width() - tiles->verticalScrollBar()->sizeHint().width();
    };
    // One pixel is held back before splitting, and the integer division drops the remainder.
    QCOMPARE(tiles->gridSize().width(), (usable() - 1) / 2);

    // The bar coming and going changes no tile, so the grid comes to rest.
    QVERIFY(tiles->verticalScrollBar()->isVisible());
    const QSize cell = tiles->gridSize();
    // "nordwerk" leaves two tiles, one row, and the bar goes away.
    page->searchField()->setText(QStringLiteral("nordwerk"));
    test::settle();
    QCOMPARE(page->model()->rowCount(), 2);
    QVERIFY(!tiles->verticalScrollBar()->isVisible());
    QCOMPARE(tiles->gridSize(), cell);
    page->searchField()->clear();
    test::settle();
    QVERIFY(tiles->verticalScrollBar()->isVisible());
    QCOMPARE(tiles->gridSize(), cell);

    m_window->resize(QSize(1700, 900));
    // QTRY is needed because the column count follows the resize through the layout.
    QTRY_COMPARE(page->gridColumns(), 3);
    QCOMPARE(tiles->gridSize().width(), (usable() - 1) / 3);

    // The grid's available width decides: 1200 px gives 2 columns, 1201 px 3
    // (a 1280 px window without the rail gives the grid 1224 px).
    m_window->resize(QSize(1280, 900));
    QCOMPARE(page->gridColumns(), 3);
    // The window's width minus the grid's width is fixed overhead; with 1224 px of grid at 1280 px
    // this gives 1256, which leaves the grid exactly 1200 px.
    const int window = 1280 + 1200 - tiles->width();
    m_window->resize(QSize(window, 900));
    QCOMPARE(tiles->width(), 1200);
    QCOMPARE(page->gridColumns(), 2);
    m_window->resize(QSize(window + 1, 900));
    QCOMPARE(page->gridColumns(), 3);

    m_window->resize(QSize(800, 900));
    // The rules test has companyGridColumns return 2 for a 700 px width, yet the page drops to a
    // single column in an 800 px window.
    QTRY_COMPARE(page->gridColumns(), 1);
}

QTEST_MAIN(TestCompanyAdminScreen)
#include "tst_company_admin_screen.moc"
