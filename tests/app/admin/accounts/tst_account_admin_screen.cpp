// The account page driven through its widgets and by keyboard: against the
// devserver for loads and writes, with held fetches where loads overlap or
// end after the page is gone.

#include "app/admin/accounts/account_admin_screen.h"
#include "app/admin/accounts/account_admin_state.h"
#include "app/admin/accounts/account_details_panel.h"
#include "app/admin/accounts/account_edit_dialog.h"
#include "app/admin/accounts/account_status_dialog.h"
#include "app/admin/accounts/account_table_model.h"
#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/stats_header.h"
#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "devserver/dev_data.h"
#include "tests/app/admin/accounts/account_fixtures.h"
#include "tests/app/admin/common/admin_page_probe.h"
#include "tests/app/admin/common/held_fetch.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/double_click.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/date_picker.h"

#include <QAction>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;
using test::account;
using test::await;
using test::bodyKeys;
using test::HeldFetches;

namespace {

// Timeout in milliseconds for waits that depend on a devserver round trip; it is longer than the
// default QTRY timeout.
constexpr int kWait = 10000;

// Ids of the shown rows in model order, so comparing two lists checks both which rows appear and
// their order.
QStringList rowIds(const AccountModel *model) {
    QStringList ids;
    for (const Account &a : model->shownRecords())
        ids.append(a.id);
    return ids;
}

// Invalid JSON or a non-object body gives an empty object, so a missing request shows up as failed
// value comparisons.
QJsonObject bodyObject(const QByteArray &body) {
    return QJsonDocument::fromJson(body).object();
}

// Text value of the header card at that index; at() asserts that the card exists.
QString cardValue(const StatsHeader *header, int card) {
    return header->cards().at(card)->spec().value;
}

// Services answered at once, for pages that need no backend.
AccountServices fixedServices(QList<Account> accounts, std::optional<Account> signedIn) {
    // Each fetch hands out a copy of the same list, writes succeed at once without effect, and the
    // signed-in account is fixed. Tests replace fetchAccounts with held fetches when they must
    // decide when a load ends.
    AccountServices s;
    s.fetchAccounts = [accounts]() -> QCoro::Task<QList<Account>> {
        QList<Account> copy = accounts;
        co_return copy;
    };
    s.createAccount = [](AccountDraft) -> QCoro::Task<> {
        co_return;
    };
    s.updateAccount = [](QString, AccountDraft) -> QCoro::Task<> {
        co_return;
    };
    s.setAccountStatus = [](QString, QString) -> QCoro::Task<> {
        co_return;
    };
    s.signedInAccount = [signedIn]() {
        return signedIn;
    };
    return s;
}

} // namespace

// QtTest runs init before and cleanup after every test function, so each one starts with a fresh
// backend, window and snack-bar log.
class TestAccountAdminScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void loadsSortsAndFiltersThroughItsWidgets();
    void failedLoadKeepsTheRowsAndSaysSo();
    void resultsAfterThePageIsGoneChangeNothing();
    void onlyTheNewestOfOverlappingLoadsApplies();
    void detailsByKeyboardAndTheStatusGate_data();
    void detailsByKeyboardAndTheStatusGate();
    void editFromTheRowSavesAndReloads();
    void doubleClickOnAddKeepsTheDialog_data();
    void doubleClickOnAddKeepsTheDialog();
    void requestBodies_data();
    void requestBodies();
    void fieldsTakeWhatIsSentAndBaeIsChecked();
    void failedSaveKeepsTheDialogAndItsValues();
    void statusDialogSendsOnlyAChosenStatus();

private:
    AccountAdminScreen *openPage(AccountAdminScreen *page = nullptr);
    int rowOf(AccountAdminScreen *page, const QString &id) const;
    void pressRowButton(AccountAdminScreen *page, int row, int button);
    template <typename T> T *topOverlay() const;
    int requests(const QByteArray &method, const QString &path) const;
    QByteArray lastBody(const QByteArray &method, const QString &path) const;
    AccountEditDialog *openEditor(AccountAdminScreen *page, const std::optional<QString> &id);

    std::unique_ptr<test::ApiBackend> m_backend;
    std::unique_ptr<test::ShellWindow> m_window;
    QStringList m_snackBars;
};

// Signs in as the company admin and awaits fetchMe before the window is built, so pages start with
// a known account. The window is 1280 wide, which openEditor relies on for the floating create
// button.
void TestAccountAdminScreen::init() {
    m_backend = std::make_unique<test::ApiBackend>();
    Platform::install(m_backend->hub.appSide());
    m_backend->signInAs(QString::fromLatin1(devserver::seed::kCompanyAdminId));
    await(m_backend->api.fetchMe());
    m_window = std::make_unique<test::ShellWindow>(QSize(1280, 900), m_backend->api);
    m_snackBars.clear();
    // Logs the text of every snack bar in order of showing, so tests can check messages after the
    // bar has gone.
    connect(m_window->navigator()->snackBars(), &toolkit::SnackBarHost::snackBarShown, this,
            [this](toolkit::SnackBar *bar) { m_snackBars.append(bar->text()); });
}

// Tears down in the reverse order of init: the window and its pages first, then the platform hook,
// then the backend.
void TestAccountAdminScreen::cleanup() {
    m_window.reset();
    Platform::install(nullptr);
    m_backend.reset();
}

// Without a page, builds one against the devserver API. settle lets the page start its first load
// before the test goes on.
AccountAdminScreen *TestAccountAdminScreen::openPage(AccountAdminScreen *page) {
    if (!page)
        page = new AccountAdminScreen(m_backend->api);
    m_window->show(page);
    test::settle();
    return page;
}

int TestAccountAdminScreen::rowOf(AccountAdminScreen *page, const QString &id) const {
    // -1 when the id is not among the shown rows.
    return int(rowIds(page->model()).indexOf(id));
}

void TestAccountAdminScreen::pressRowButton(AccountAdminScreen *page, int row, int button) {
    // button indexes the buttons in the row's actions cell, for example kAccountEditButton.
    test::pressRowButton(page->table(), page->model()->index(row, kAccountActionsColumn), button);
}

template <typename T> T *TestAccountAdminScreen::topOverlay() const {
    return test::topOverlay<T>(m_window->navigator());
}

int TestAccountAdminScreen::requests(const QByteArray &method, const QString &path) const {
    return int(test::requestsOf(m_backend->server, method, path).size());
}

QByteArray TestAccountAdminScreen::lastBody(const QByteArray &method, const QString &path) const {
    const QList<devserver::RecordedRequest> sent = test::requestsOf(m_backend->server, method, path);
    // An empty body when nothing was sent, which bodyObject turns into an empty object.
    return sent.isEmpty() ? QByteArray() : sent.last().body;
}

AccountEditDialog *TestAccountAdminScreen::openEditor(AccountAdminScreen *page,
                                                      const std::optional<QString> &id) {
    // With an id, presses that row's edit button; without one, the create button.
    if (id) {
        pressRowButton(page, rowOf(page, *id), kAccountEditButton);
    } else {
        // From 900 px the create action is the floating button.
        page->createButton()->click();
    }
    AccountEditDialog *dialog = nullptr;
    // The wait sits in a void lambda because QTRY_VERIFY returns from its function on failure. On
    // failure dialog stays null and the test is already marked failed.
    [&]() {
        QTRY_VERIFY((dialog = topOverlay<AccountEditDialog>()) != nullptr);
    }();
    return dialog;
}

void TestAccountAdminScreen::loadsSortsAndFiltersThroughItsWidgets() {
    // The full list from the API sets the expected counts; more than ten accounts make a narrowing
    // filter visible.
    const QList<Account> all = await(m_backend->api.fetchAccounts());
    QVERIFY(all.size() > 10);
    AccountAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    AccountModel *model = page->model();

    // Every account, newest first; the summary counts them.
    QCOMPARE(model->rowCount(), int(all.size()));
    // Newest first: no row's created time is earlier than the next row's.
    for (int row = 1; row < model->rowCount(); ++row)
        QVERIFY(model->recordAt(row - 1).created >= model->recordAt(row).created);
    QCOMPARE(cardValue(page->statsHeader(), 0), QString::number(all.size()));
    const QStringList years = page->filterPanel()->years();
    QVERIFY(!years.isEmpty());

    // The column widths are the measured ones over the shown rows, fitted to the card.
    const ColumnWidthPolicy policy(
        [](const QString &text, AccountTextStyle style) {
            // Maps each text style to its table text by index and measures the header style as a
            // header label. The expected widths then come from the same policy over the same rows
            // and viewport width.
            static const TableText styles[] = {TableText::Header, TableText::Body, TableText::BodyStrong,
                                               TableText::Small, TableText::SmallStrong};
            return style == AccountTextStyle::Header ? measureHeaderLabel(text)
                                                     : measureTableText(text, styles[int(style)]);
        },
        page->table()->spacing());
    const auto checkWidths = [&]() {
        const ColumnLayout expected =
            policy.layout(model->shownRecords(), page->table()->viewport()->width());
        QCOMPARE(page->table()->contentWidths().size(), expected.widths.size());
        for (qsizetype i = 0; i < expected.widths.size(); ++i)
            QVERIFY(qAbs(page->table()->contentWidths().at(i) - expected.widths.at(i)) < 0.01);
    };
    checkWidths();

    // Typing filters the rows; the summary follows the rows, the year chips stay.
    QLineEdit *search = page->filterPanel()->searchField();
    // Types the first 12 characters of the lowercased domain, which match some rows but not all.
    QTest::keyClicks(search, u"NORDWERK-NETZSERVICE.DE"_s.toLower().left(12));
    const int matching = model->rowCount();
    QVERIFY(matching > 0);
    QVERIFY(matching <= all.size());
    // keyClicks appends at the cursor, so the field now holds the earlier text followed by this,
    // which matches nothing.
    QTest::keyClicks(search, u"qqq-none"_s);
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(cardValue(page->statsHeader(), 0), u"0"_s);
    QCOMPARE(cardValue(page->statsHeader(), 3), u"0"_s);
    QCOMPARE(page->filterPanel()->years(), years);
    // The layout is checked again with no rows shown.
    checkWidths();
    search->clear();
    QTest::keyClicks(search, u"   "_s); // blanks alone filter nothing
    QCOMPARE(model->rowCount(), int(all.size()));
    search->clear();

    // Header taps: "BAE" sorts ascending, then descending; "Aktionen" does nothing.
    AdminHeaderView *header = page->table()->header();
    // Scrolls the column into view first, because sectionViewportPosition is a usable click point
    // only for a visible section. The click lands 8 px inside the section's left edge, halfway
    // down.
    const auto tapHeader = [header, page](int column) {
        page->table()->scrollTo(page->model()->index(0, column));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 8, header->height() / 2));
    };
    tapHeader(kAccountBaeColumn);
    QCOMPARE(page->state()->sort(), (SortState{kAccountBaeColumn, true}));
    for (int row = 1; row < model->rowCount(); ++row)
        QVERIFY(model->recordAt(row - 1).bae <= model->recordAt(row).bae);
    tapHeader(kAccountBaeColumn);
    QCOMPARE(page->state()->sort(), (SortState{kAccountBaeColumn, false}));
    // Descending: the first row's BAE is not below the last row's.
    QVERIFY(model->recordAt(0).bae >= model->recordAt(model->rowCount() - 1).bae);
    tapHeader(kAccountActionsColumn);
    QCOMPARE(page->state()->sort(), (SortState{kAccountBaeColumn, false}));
    // The header shows the page's sort state, which the tap on the actions column left unchanged.
    QCOMPARE(header->sortState(), page->state()->sort());
    // By keyboard: from the first section, Space sorts by name ascending.
    header->setFocus(Qt::TabFocusReason);
    // Left moves the keyboard section back until it reaches the first one.
    while (header->keyboardSection() > 0)
        QTest::keyClick(header, Qt::Key_Left);
    QTest::keyClick(header, Qt::Key_Space);
    QCOMPARE(page->state()->sort(), (SortState{kAccountNameColumn, true}));

    // Chips: "Verifiziert" keeps the verified; with "Unverifiziert" as well, everything.
    auto *verified = page->findChild<toolkit::Chip *>(u"verifiedChip"_s);
    auto *unverified = page->findChild<toolkit::Chip *>(u"unverifiedChip"_s);
    QVERIFY(verified && unverified);
    QTest::mouseClick(verified, Qt::LeftButton);
    QVERIFY(verified->isSelected());
    QVERIFY(model->rowCount() > 0);
    for (const Account &a : model->shownRecords())
        QVERIFY(a.verified);
    // With only verified rows shown, card 2 reads 0.
    QCOMPARE(cardValue(page->statsHeader(), 2), u"0"_s);
    QTest::mouseClick(unverified, Qt::LeftButton);
    // With both chips selected, every account shows again.
    QCOMPARE(model->rowCount(), int(all.size()));

    // A year chip filters by the created year; tapped again it clears.
    toolkit::Chip *yearChip = page->filterPanel()->yearChips().last();
    // The last year chip; every shown row's local created date must have the year in its text.
    const QString year = yearChip->text();
    QTest::mouseClick(yearChip, Qt::LeftButton);
    QVERIFY(model->rowCount() > 0);
    for (const Account &a : model->shownRecords())
        QCOMPARE(QString::number(a.created.localDate().year()), year);
    QTest::mouseClick(page->filterPanel()->yearChips().last(), Qt::LeftButton);
    // Tapped again, the year filter is gone and all rows return.
    QCOMPARE(model->rowCount(), int(all.size()));
}

void TestAccountAdminScreen::failedLoadKeepsTheRowsAndSaysSo() {
    AccountAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    const QStringList before = rowIds(page->model());
    QVERIFY(!before.isEmpty());
    // A 500 answer for /account makes the refresh fail. The page must keep its rows, show the
    // failure and leave the loading state.
    m_backend->server.answerWith(u"/account"_s, 500, R"({"message":"kaputt"})");
    page->refreshButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_snackBars.isEmpty(), kWait);
    QVERIFY2(m_snackBars.first().startsWith(u"Fehler beim Laden der Accounts: "_s),
             qPrintable(m_snackBars.first()));
    // The failure message stays for 4000 ms.
    QCOMPARE(m_window->navigator()->snackBars()->current()->durationMs(), 4000);
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(rowIds(page->model()), before);
}

void TestAccountAdminScreen::resultsAfterThePageIsGoneChangeNothing() {
    // Runs once with a fetch that succeeds and once with one that fails, both ending after the
    // page is deleted.
    for (const bool fails : {false, true}) {
        HeldFetches<Account> fetches;
        AccountServices services = fixedServices({}, std::nullopt);
        services.fetchAccounts = fetches.callable();
        // The QPointer becomes null once the page is deleted, which the wait below detects.
        QPointer<AccountAdminScreen> page = openPage(new AccountAdminScreen(services));
        QVERIFY(fetches.count() == 1 && fetches.at(0).started());
        // Showing another widget replaces the page, and the null check that follows confirms the
        // page is deleted.
        m_window->show(new QWidget); // the page goes
        QTRY_VERIFY(page.isNull());
        if (fails)
            fetches.at(0).fail();
        else
            fetches.at(0).succeed({account(u"a"_s, u"Ada"_s, u"L"_s)});
        // The fetch must run to its end. settle then lets any late handling happen before the
        // snack-bar log is checked.
        QTRY_VERIFY(fetches.at(0).finished());
        test::settle();
        QVERIFY(m_snackBars.isEmpty());
    }
}

void TestAccountAdminScreen::onlyTheNewestOfOverlappingLoadsApplies() {
    HeldFetches<Account> fetches;
    AccountServices services = fixedServices({}, std::nullopt);
    services.fetchAccounts = fetches.callable();
    AccountAdminScreen *page = openPage(new AccountAdminScreen(services));
    page->refreshButton()->click();
    page->refreshButton()->click();
    // The first load from openPage plus the two refreshes.
    QCOMPARE(fetches.count(), 3);
    // All three are still held, so the page is still loading.
    QVERIFY(page->isLoading());
    // Only the newest fetch is answered here; the older two stay held.
    fetches.at(2).succeed({account(u"new"_s, u"Neu"_s, u"N"_s)});
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(rowIds(page->model()), QStringList{u"new"_s});
    // The older ones end later: one with rows, one with a failure; neither shows.
    fetches.at(0).succeed({account(u"old"_s, u"Alt"_s, u"A"_s)});
    fetches.at(1).fail();
    QTRY_VERIFY(fetches.at(0).finished() && fetches.at(1).finished());
    test::settle();
    QCOMPARE(rowIds(page->model()), QStringList{u"new"_s});
    QVERIFY(m_snackBars.isEmpty());
    // The older fetches ended after the newest, and the page still does not go back to loading.
    QVERIFY(!page->isLoading());
}

void TestAccountAdminScreen::detailsByKeyboardAndTheStatusGate_data() {
    // Each row gives the signed-in account's scopes, whether anyone is signed in, and whether the
    // details panel offers the status button. Only the three admin-type scopes get the button.
    QTest::addColumn<QList<UserScope>>("scopes");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("offered");
    QTest::newRow("COMPANY_ADMIN") << QList<UserScope>{UserScope::COMPANY_ADMIN} << true << true;
    QTest::newRow("SUPER_ADMIN") << QList<UserScope>{UserScope::SUPER_ADMIN} << true << true;
    QTest::newRow("ACCOUNT_MANAGE") << QList<UserScope>{UserScope::ACCOUNT_MANAGE} << true << true;
    QTest::newRow("TECHNICIAN") << QList<UserScope>{UserScope::TECHNICIAN} << true << false;
    QTest::newRow("nobody") << QList<UserScope>{} << false << false;
}

void TestAccountAdminScreen::detailsByKeyboardAndTheStatusGate() {
    QFETCH(QList<UserScope>, scopes);
    QFETCH(bool, signedIn);
    QFETCH(bool, offered);
    // The signed-in account, whose scopes decide whether the status button appears.
    Account admin = account(u"me"_s, u"Ich"_s, u"Selbst"_s);
    admin.scopes = scopes;
    // With an empty last name the initials come from the first name alone: "xaver" gives "X".
    Account shown = account(u"x1"_s, u"xaver"_s, QString());
    shown.companyId = QString(); // empty counts as none
    AccountAdminScreen *page = openPage(
        new AccountAdminScreen(fixedServices({shown}, signedIn ? std::optional(admin) : std::nullopt)));
    QTRY_VERIFY(!page->isLoading());

    // The keyboard reaches the row's "Details" button and presses it.
    page->table()->setFocus(Qt::TabFocusReason);
    // The current cell is the actions cell, so Space presses its details button.
    page->table()->setCurrentIndex(page->model()->index(0, kAccountActionsColumn));
    QTest::keyClick(page->table(), Qt::Key_Space);
    AccountDetailsPanel *panel = nullptr;
    QTRY_VERIFY((panel = topOverlay<AccountDetailsPanel>()) != nullptr);
    QCOMPARE(m_window->navigator()->overlays()->top()->accessibleName(), u"Account Details"_s);
    QCOMPARE(panel->statusButton() != nullptr, offered);
    QCOMPARE(panel->findChild<QWidget *>(u"accountInitials"_s)->accessibleName(), u"X"_s);
    QStringList values;
    // Collects "name=text" pairs of the detail rows, so empty fields can be checked to show a
    // dash.
    for (QLabel *value : panel->findChildren<QLabel *>(u"detailRowValue"_s))
        values.append(value->accessibleName() + u'=' + value->text());
    QVERIFY2(values.contains(u"Company ID=—"_s), qPrintable(values.join(u'|')));
    QVERIFY(values.contains(u"Ramp-Up Start=—"_s));

    // The panel sits at the right edge, as tall as the window, once it has slid in.
    toolkit::ModalOverlay *overlay = m_window->navigator()->overlays()->top();
    // QRect::right() is left + width - 1, so in an overlay 1280 wide the panel's right edge is
    // 1279 once the slide ends; QTRY waits for that.
    QTRY_COMPARE(overlay->panel()->geometry().right(), overlay->width() - 1);
    QCOMPARE(overlay->panel()->height(), overlay->height());
    QCOMPARE(overlay->panel()->width(), 420);

    // A tap outside closes it and opens nothing.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(10, 10));
    // No overlay remains, so the tap opened nothing else.
    QTRY_COMPARE(m_window->navigator()->overlays()->count(), 0);
}

void TestAccountAdminScreen::editFromTheRowSavesAndReloads() {
    AccountAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    const QString id = QString::fromLatin1(devserver::seed::kTechnicianId);
    // The GET count before editing, so the reload after saving shows as exactly one more.
    const int reads = requests("GET", u"/account"_s);

    AccountEditDialog *dialog = openEditor(page, id);
    QCOMPARE(dialog->saveButton()->text(), u"Speichern"_s);
    QCOMPARE(m_window->navigator()->overlays()->top()->accessibleName(), u"Account bearbeiten"_s);
    auto *bae = dialog->findChild<QLineEdit *>(u"baeField"_s);
    // selectAll makes the typed 12 replace the stored BAE instead of adding to it.
    bae->selectAll();
    QTest::keyClicks(bae, u"12"_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->navigator()->overlays()->count() == 0, kWait);
    // The edit is posted to /account/<id> with bae 12.
    QCOMPARE(bodyObject(lastBody("POST", u"/account/"_s + id)).value(u"bae"_s).toInt(), 12);
    // Saved: the page loads again and shows the new value.
    QTRY_VERIFY_WITH_TIMEOUT(requests("GET", u"/account"_s) == reads + 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    // Looked up after the reload, among the reloaded rows.
    const int row = rowOf(page, id);
    QCOMPARE(page->model()->index(row, kAccountBaeColumn).data().toString(), u"12"_s);
}

void TestAccountAdminScreen::doubleClickOnAddKeepsTheDialog_data() {
    test::addDoubleClickRows();
}

void TestAccountAdminScreen::doubleClickOnAddKeepsTheDialog() {
    // how selects the kind of double click from the rows that addDoubleClickRows defines.
    QFETCH(int, how);
    AccountAdminScreen *page = openPage();
    QTRY_VERIFY(page->createButton()->isVisible());
    QCOMPARE(page->createButton()->text(), u"Account hinzufügen"_s);
    // Both clicks hit the create button. The second must neither close the dialog nor open
    // another, so exactly one overlay stays.
    test::doubleClick(page->createButton(), page->createButton()->rect().center(), test::DoubleClick(how));
    QTRY_VERIFY(topOverlay<AccountEditDialog>());
    QTest::qWait(50); // only shows that nothing closes it
    QVERIFY(topOverlay<AccountEditDialog>());
    QCOMPARE(m_window->navigator()->overlays()->count(), 1);
}

void TestAccountAdminScreen::requestBodies_data() {
    // Each row gives whether an existing account is edited, words naming the steps to take, the
    // expected keys of the body and the values it must contain; keys not listed in values are not
    // compared.
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QJsonObject>("values");
    const QStringList full{u"firstname"_s, u"lastname"_s, u"email"_s, u"holidayDays"_s, u"workingDays"_s};
    // Only the names and the email are typed; the other keys carry what the dialog sends
    // unchanged.
    QTest::newRow("new with defaults") << false << u"names"_s << full
                                       << QJsonObject{{u"firstname"_s, u"Eva"_s},
                                                      {u"lastname"_s, u"Sommer"_s},
                                                      {u"email"_s, u"eva.sommer@example.test"_s},
                                                      {u"holidayDays"_s, 30},
                                                      {u"workingDays"_s, 31}};
    // BAE 7 is typed and every weekday chip is cleared. bae appears between holidayDays and
    // workingDays, and workingDays is 0.
    QTest::newRow("no weekdays, BAE")
        << false << u"bae7 noDays"_s << QStringList{u"firstname"_s,   u"lastname"_s, u"email"_s,
                                                    u"holidayDays"_s, u"bae"_s,      u"workingDays"_s}
        << QJsonObject{{u"bae"_s, 7}, {u"workingDays"_s, 0}};
    // The expected onboard value is the picked day's local start in milliseconds since the epoch,
    // computed in the same local time zone as the dialog.
    QTest::newRow("picked date on the change to summer time")
        << false << u"names pick"_s << (QStringList(full) << u"onboard"_s)
        << QJsonObject{{u"onboard"_s, double(QDate(2025, 3, 30).startOfDay().toMSecsSinceEpoch())}};
    // An existing account with a stored onboard date, 27 holiday days and BAE 0. After the date
    // and the BAE field are cleared, neither onboard nor bae is sent, but the stored holiday days
    // are.
    QTest::newRow("cleared onboard date")
        << true << u"clear"_s
        << QStringList{u"firstname"_s, u"lastname"_s, u"email"_s, u"holidayDays"_s, u"workingDays"_s}
        << QJsonObject{{u"holidayDays"_s, 27}};
}

void TestAccountAdminScreen::requestBodies() {
    QFETCH(bool, existing);
    QFETCH(QString, action);
    QFETCH(QStringList, keys);
    QFETCH(QJsonObject, values);
    const QString id = QString::fromLatin1(devserver::seed::kTechnicianId);
    // Changes the devserver's stored account before the page loads it, so the dialog opens on
    // these values.
    if (existing) {
        for (devserver::DevAccount &a : m_backend->server.data().accounts()) {
            if (a.id == id) {
                a.onboard = QDate(2024, 9, 15).startOfDay().toMSecsSinceEpoch();
                a.holidayDays = 27;
                a.bae = 0;
            }
        }
    }
    AccountAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    AccountEditDialog *dialog = openEditor(page, existing ? std::optional(id) : std::nullopt);
    // The names step and the BAE step both fill names and email; the padded first name must reach
    // the body as "Eva".
    if (action.contains(u"names"_s) || action.contains(u"bae7"_s)) {
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"firstnameField"_s), u" Eva "_s);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"lastnameField"_s), u"Sommer"_s);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"emailField"_s), u"eva.sommer@example.test"_s);
    }
    if (action.contains(u"bae7"_s))
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"baeField"_s), u"7"_s);
    // Deselects every selected weekday chip; with none left, the working-days text shows a dash.
    if (action.contains(u"noDays"_s)) {
        for (toolkit::Chip *chip : dialog->findChildren<toolkit::Chip *>(u"weekdayChip"_s)) {
            if (chip->isSelected())
                QTest::mouseClick(chip, Qt::LeftButton);
        }
        QCOMPARE(dialog->findChild<QLabel *>(u"workingDaysText"_s)->text(), u"—"_s);
    }
    auto *onboard = dialog->findChild<QLineEdit *>(u"onboardField"_s);
    // Opens the picker from the field, goes to the month, picks the day and confirms. The field
    // then shows the day as dd.MM.yyyy and offers the clear action.
    if (action.contains(u"pick"_s)) {
        QTest::mouseClick(onboard, Qt::LeftButton);
        toolkit::DatePickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = toolkit::DatePickerDialog::open(dialog)) != nullptr);
        picker->showMonth(QDate(2025, 3, 1));
        picker->activateDay(QDate(2025, 3, 30));
        picker->confirm();
        QTRY_COMPARE(onboard->text(), u"30.03.2025"_s);
        QVERIFY(dialog->clearOnboardAction()->isVisible());
    }
    // The stored date appears in the field; clearing it empties the field and hides the clear
    // action.
    if (action.contains(u"clear"_s)) {
        QCOMPARE(onboard->text(), u"15.09.2024"_s);
        QCOMPARE(dialog->clearOnboardAction()->toolTip(), u"Onboard leeren"_s);
        dialog->clearOnboardAction()->trigger();
        QVERIFY(onboard->text().isEmpty());
        QVERIFY(!dialog->clearOnboardAction()->isVisible());
        // BAE 0 as stored is rejected; cleared, the key stays out.
        dialog->findChild<QLineEdit *>(u"baeField"_s)->clear();
    }
    // New accounts are posted to /account, edits to /account/<id>.
    const QString path = existing ? u"/account/"_s + id : u"/account"_s;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(requests("POST", path) == 1, kWait);
    const QByteArray body = lastBody("POST", path);
    // The keys of the sent body are compared as a list with the expected keys, so an extra or
    // missing key fails.
    QCOMPARE(bodyKeys(body), keys);
    const QJsonObject sent = bodyObject(body);
    // Only the listed values are compared; a mismatch prints the key and the whole body.
    for (auto it = values.begin(); it != values.end(); ++it)
        QVERIFY2(sent.value(it.key()) == it.value(),
                 qPrintable(it.key() + u": "_s + QString::fromUtf8(body)));
    // A successful save closes the dialog.
    QTRY_COMPARE(m_window->navigator()->overlays()->count(), 0);
}

void TestAccountAdminScreen::fieldsTakeWhatIsSentAndBaeIsChecked() {
    AccountAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    AccountEditDialog *dialog = openEditor(page, std::nullopt);
    QCOMPARE(dialog->saveButton()->text(), u"Anlegen"_s);
    auto *holiday = dialog->findChild<QLineEdit *>(u"holidayDaysField"_s);
    auto *bae = dialog->findChild<QLineEdit *>(u"baeField"_s);
    holiday->clear();
    // The field keeps only digits: "3a 5" becomes "35".
    QTest::keyClicks(holiday, u"3a 5"_s);
    QCOMPARE(holiday->text(), u"35"_s);
    // Only digits, at most three: "1x234" becomes "123".
    QTest::keyClicks(bae, u"1x234"_s);
    QCOMPARE(bae->text(), u"123"_s);
    auto *error = dialog->findChild<QLabel *>(u"baeError"_s);
    // 123 lies outside 1 to 100, so saving shows the error and sends nothing.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), u"BAE muss zwischen 1 und 100 liegen"_s);
    test::settle();
    // settle gives any request time to go out before the count is taken as 0.
    QCOMPARE(requests("POST", u"/account"_s), 0);
    // The same dialog is still on top.
    QVERIFY(topOverlay<AccountEditDialog>() == dialog);
    // The next action of the keyboard moves on to the following field.
    bae->setFocus();
    // Return in the BAE field moves the focus to the holiday days field.
    QTest::keyClick(bae, Qt::Key_Return);
    QVERIFY(holiday->hasFocus());
}

void TestAccountAdminScreen::failedSaveKeepsTheDialogAndItsValues() {
    AccountAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    AccountEditDialog *dialog = openEditor(page, std::nullopt);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"firstnameField"_s), u"Eva"_s);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"baeField"_s), u"40"_s);
    // The form values before the failed save, compared field by field afterwards.
    const AccountFormValues before = dialog->values();
    // A 409 answer on /account makes the create fail.
    m_backend->server.answerWith(u"/account"_s, 409, R"({"message":"E-Mail vergeben"})");
    const int reads = requests("GET", u"/account"_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_snackBars.isEmpty(), kWait);
    QVERIFY2(m_snackBars.first().startsWith(u"Fehler: "_s), qPrintable(m_snackBars.first()));
    // The save button is enabled again once the request has ended, and the same dialog is still on
    // top.
    QTRY_VERIFY(dialog->saveButton()->isEnabled());
    QVERIFY(topOverlay<AccountEditDialog>() == dialog);
    const AccountFormValues after = dialog->values();
    QCOMPARE(after.firstname, before.firstname);
    QCOMPARE(after.bae, before.bae);
    QCOMPARE(after.holidayDays, before.holidayDays);
    // A failed save reloads nothing.
    QCOMPARE(requests("GET", u"/account"_s), reads);
    // Cancel closes it and nothing reloads.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_COMPARE(m_window->navigator()->overlays()->count(), 0);
    test::settle();
    // Cancelling after the failure reloads nothing either.
    QCOMPARE(requests("GET", u"/account"_s), reads);
}

void TestAccountAdminScreen::statusDialogSendsOnlyAChosenStatus() {
    AccountAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    const QString id = QString::fromLatin1(devserver::seed::kTechnicianId);
    // The technician's record as the page shows it, passed to each status change.
    const Account target = page->model()->recordAt(rowOf(page, id));
    const int reads = requests("GET", u"/account"_s);

    // Cancel, then a tap outside: nothing is sent.
    for (const bool outside : {false, true}) {
        // changeAccountStatus opens the dialog; its task is kept for the pass while the test
        // drives the dialog.
        QCoro::Task<> change = page->changeAccountStatus(target);
        AccountStatusDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = topOverlay<AccountStatusDialog>()) != nullptr);
        // The dialog opens with no status chosen, and save stays disabled until one is chosen.
        QCOMPARE(dialog->statusBox()->currentIndex(), -1);
        QVERIFY(!dialog->saveButton()->isEnabled());
        // The second pass closes the dialog by a tap on the overlay at (5, 5) instead of Cancel.
        if (outside)
            QTest::mouseClick(m_window->navigator()->overlays()->top(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(m_window->navigator()->overlays()->count(), 0);
    }
    test::settle();
    // Neither way sends a status request.
    QCOMPARE(requests("POST", u"/account/status"_s), 0);

    // A chosen status is sent; success is said and nothing reloads.
    QCoro::Task<> change = page->changeAccountStatus(target);
    AccountStatusDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = topOverlay<AccountStatusDialog>()) != nullptr);
    dialog->statusBox()->setCurrentIndex(dialog->statusBox()->findText(u"DISABLED"_s));
    QVERIFY(dialog->saveButton()->isEnabled());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_snackBars.contains(u"Status aktualisiert"_s), kWait);
    const QByteArray body = lastBody("POST", u"/account/status"_s);
    // The body holds exactly accountId and status.
    QCOMPARE(bodyKeys(body), (QStringList{u"accountId"_s, u"status"_s}));
    QCOMPARE(bodyObject(body), (QJsonObject{{u"accountId"_s, id}, {u"status"_s, u"DISABLED"_s}}));
    // A status change does not reload the list.
    QCOMPARE(requests("GET", u"/account"_s), reads);

    // A failure is said with its prefix (the message before it is put away first).
    m_window->navigator()->snackBars()->clear();
    // A 500 answer on /account/status makes the next change fail.
    m_backend->server.answerWith(u"/account/status"_s, 500, R"({"message":"nein"})");
    QCoro::Task<> again = page->changeAccountStatus(target);
    QTRY_VERIFY((dialog = topOverlay<AccountStatusDialog>()) != nullptr);
    dialog->statusBox()->setCurrentIndex(dialog->statusBox()->findText(u"ACTIVE"_s));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The log then holds two entries, the earlier success message and the failure; the wait is
    // twice kWait.
    QTRY_VERIFY_WITH_TIMEOUT(m_snackBars.size() == 2, 2 * kWait);
    QVERIFY2(m_snackBars.last().startsWith(u"Fehler beim Status-Update: "_s), qPrintable(m_snackBars.last()));
    QCOMPARE(requests("GET", u"/account"_s), reads);
}

QTEST_MAIN(TestAccountAdminScreen)
#include "tst_account_admin_screen.moc"
