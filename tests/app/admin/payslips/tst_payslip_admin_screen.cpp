// The payslip page through its widgets against the devserver and fake
// native halves: names and search, "Neu", the notice and the download.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/stats_header.h"
#include "app/admin/payslips/payslip_admin_rules.h"
#include "app/admin/payslips/payslip_admin_screen.h"
#include "app/admin/payslips/payslip_admin_state.h"
#include "app/core/api/api_service.h"
#include "app/core/platform/private_downloads.h"
#include "devserver/dev_data.h"
#include "tests/support/await.h"
#include "tests/support/double_click.h"
#include "tests/support/own_user_folders.h"
#include "tests/support/self_service_harness.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/alert_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;

namespace {

// Secure-storage key for the "do not show again" choice. The tests expect the text "true" under it
// after a confirmed notice with the box ticked. They expect no entry at all after a cancel or
// Escape.
constexpr char kSkipKey[] = "payslip_skip_confidential";

// The accounts of the backend without one, as when a payslip's employee is gone.
QCoro::Task<QList<Account>> accountsWithout(ApiService &api, QString missing) {
    // Awaits the real account list and then removes every account whose id equals missing, since
    // removeIf drops all matches. Passed as fetchAccounts, it gives the page payslips whose
    // employee has no account.
    QCoro::Task<QList<Account>> fetching = api.fetchAccounts();
    QList<Account> accounts = co_await std::move(fetching);
    accounts.removeIf([&missing](const Account &a) { return a.id == missing; });
    co_return accounts;
}

} // namespace

// Each slot runs on a fresh harness signed in as the company admin, so no overlay, request log,
// snack bar or secure-storage value carries over between tests.
class TestPayslipAdminScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void namesAndSearchThroughTheField();
    void newBadgeFollowsTheClock();
    void cancelledNoticeStoresAndRequestsNothing();
    void doubleClickOnOpenKeepsTheNotice_data();
    void doubleClickOnOpenKeepsTheNotice();
    void understoodNoticeStoresTheFlagAndOpensAnOwnerOnlyCopy();
    void pageClosedUnderTheNoticeStoresTheFlagAndDownloadsNothing();
    void withTheFlagSetNoNoticeAndTwoTapsOneDownload();
    void missingUrlSaysSoAndTheButtonReturns();
    void failedTransferNeverShowsTheSignature();
    void signOutLeavesNothingOfAnOpenedPayslip();
    void summaryValueShrinksInsteadOfBeingCut();

private:
    PayslipAdminScreen *openPage(PayslipServices services);
    PayslipAdminScreen *openPage();
    void pressOpen(PayslipAdminScreen *page, int row);
    toolkit::AlertDialog *notice() const;
    int fileRequests(const QString &id) const;

    std::unique_ptr<test::SelfServiceHarness> m_h;
    // Folders are taken from the URLs the launcher received, so only tests that reach a launch add
    // to this list.
    QStringList m_folders; // made by the downloads, removed afterwards
    // Created first in init, and init checks that PrivateDownloads::folder() lies inside its cache
    // path, so every download lands under this test's own folders.
    std::unique_ptr<test::OwnUserFolders> m_own;
};

// The order matters: the own folders must exist before the harness and before the downloads-folder
// check. fetchMe is awaited so each test starts with the signed-in user already loaded.
void TestPayslipAdminScreen::init() {
    m_own = std::make_unique<test::OwnUserFolders>();
    QVERIFY(m_own->isValid());
    QVERIFY(PrivateDownloads::folder().startsWith(m_own->cachePath() + u'/'));
    m_h = std::make_unique<test::SelfServiceHarness>(QSize(1280, 900));
    m_h->backend.signInAs(QString::fromLatin1(devserver::seed::kCompanyAdminId));
    test::await(m_h->backend.api.fetchMe());
    m_folders.clear();
}

// Tears down in reverse order of init: first the harness, then the download folders this test
// recorded, and last the own user folders that contain them.
void TestPayslipAdminScreen::cleanup() {
    m_h.reset();
    for (const QString &folder : std::as_const(m_folders))
        QDir(folder).removeRecursively();
    m_own.reset();
}

// QTRY_VERIFY returns from the enclosing function when it fails, which only compiles in a void
// function. The immediately invoked lambda gives it one, and QTest still records the failure. The
// page is waited on until its state stops loading and then settled, so rows and stats exist on
// return.
PayslipAdminScreen *TestPayslipAdminScreen::openPage(PayslipServices services) {
    auto *page = new PayslipAdminScreen(std::move(services));
    m_h->window.show(page);
    [&]() {
        QTRY_VERIFY(!page->state()->isLoading());
    }();
    test::settle();
    return page;
}

PayslipAdminScreen *TestPayslipAdminScreen::openPage() {
    return openPage(apiPayslipServices(m_h->backend.api));
}

// Scrolls the actions cell into view first, because the button rectangles are computed from its
// visual rect. The QVERIFY fails when the delegate offers no button, as it does for a busy row.
void TestPayslipAdminScreen::pressOpen(PayslipAdminScreen *page, int row) {
    AdminTableView *table = page->table();
    const QModelIndex index = page->model()->index(row, kPayslipActionsColumn);
    table->scrollTo(index);
    const QList<QRect> rects = table->cellDelegate()->buttonRects(table->visualRect(index), index);
    QVERIFY(!rects.isEmpty());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rects.first().center());
}

// Null when no overlay is open, and also when the top overlay holds something other than an
// AlertDialog.
toolkit::AlertDialog *TestPayslipAdminScreen::notice() const {
    toolkit::ModalOverlay *top = m_h->navigator()->overlays()->top();
    return top ? qobject_cast<toolkit::AlertDialog *>(top->content()) : nullptr;
}

// Counts GET requests to this payslip's file endpoint. This count is how the tests decide whether
// a download was started at all.
int TestPayslipAdminScreen::fileRequests(const QString &id) const {
    return m_h->requestCount("GET", u"/payslip/admin/" + id + u"/file");
}

void TestPayslipAdminScreen::namesAndSearchThroughTheField() {
    // A January payslip of the technician, whose account the page does not get.
    devserver::DevPayslip january;
    january.id = QStringLiteral("jan-2025");
    january.accountId = QString::fromLatin1(devserver::seed::kTechnicianId);
    january.companyId = QString::fromLatin1(devserver::seed::kCompanyId);
    january.date = QDateTime(QDate(2025, 1, 15), QTime(9, 0)).toMSecsSinceEpoch();
    january.netAmount = 1234.5;
    m_h->backend.server.data().business().payslips.append(january);
    PayslipServices services = apiPayslipServices(m_h->backend.api);
    ApiService &api = m_h->backend.api;
    // Only fetchAccounts is replaced; payslips still come from the API, so the page sees the
    // technician's payslip but not the technician's account.
    services.fetchAccounts = [&api]() {
        return accountsWithout(api, QString::fromLatin1(devserver::seed::kTechnicianId));
    };
    PayslipAdminScreen *page = openPage(services);
    const int all = page->model()->rowCount();
    QVERIFY(all > 1);

    QLineEdit *search = page->filterPanel()->searchField();
    // Typing "januar" must keep only month-1 records, among them jan-2025, so the search matches
    // on the month name of the date.
    QTest::keyClicks(search, QStringLiteral("januar"));
    QVERIFY(page->model()->rowCount() >= 1);
    for (const Payslip &p : page->model()->shownRecords())
        QCOMPARE(p.date.date().month(), 1);
    const QList<Payslip> shown = page->model()->shownRecords();
    QVERIFY(std::any_of(shown.cbegin(), shown.cend(), [](const Payslip &p) { return p.id == u"jan-2025"; }));

    // "2025" must leave only payslips dated in 2025, so a year in the search also matches on the
    // date.
    search->setText(QStringLiteral("2025"));
    for (const Payslip &p : page->model()->shownRecords())
        QCOMPARE(p.date.date().year(), 2025);

    // The employee the page does not know: named by the id and found by it.
    search->setText(QString::fromLatin1(devserver::seed::kTechnicianId).toUpper());
    // The id is searched in upper case and still matches. The employee cell then shows the raw id,
    // because no account name is known.
    QVERIFY(page->model()->rowCount() >= 1);
    const QModelIndex name = page->model()->index(0, kPayslipEmployeeColumn);
    QCOMPARE(name.data().toString(), QString::fromLatin1(devserver::seed::kTechnicianId));

    // The summary counts what is shown; the year chips come from everything.
    QCOMPARE(page->statsHeader()->cards().at(1)->spec().value, QString::number(page->model()->rowCount()));
    QVERIFY(page->filterPanel()->years().contains(QStringLiteral("2025")));
    // A search of only spaces brings back every row, so blank search text acts as no filter.
    search->setText(QStringLiteral("   "));
    QCOMPARE(page->model()->rowCount(), all);
}

void TestPayslipAdminScreen::newBadgeFollowsTheClock() {
    PayslipAdminScreen *page = openPage();
    const Payslip newest = page->model()->recordAt(0);
    const QModelIndex actions = page->model()->index(0, kPayslipActionsColumn);
    QLineEdit *search = page->filterPanel()->searchField();
    // Fixes the clock at the newest payslip's date plus ageMs, then flips the search between one
    // and two spaces. Both are blank, so every row stays, but the text changes and the model
    // refreshes under that clock. The badge is then read from row 0.
    const auto badgeAt = [&](qint64 ageMs) {
        toolkit::ScopedClock clock(newest.date.addMSecs(ageMs));
        search->setText(search->text() == u" " ? QStringLiteral("  ") : QStringLiteral(" ")); // a redraw
        return page->model()->index(0, kPayslipActionsColumn).data(roles::Badge).toString();
    };
    // (23·60+59)·60 000 = 86 340 000 ms is still new, and exactly 86 400 000 ms is not. A date 24
    // hours in the future counts as new too.
    QCOMPARE(badgeAt((23 * 60 + 59) * 60'000), QStringLiteral("Neu"));
    QCOMPARE(badgeAt(24 * 3'600'000), QString());
    QCOMPARE(badgeAt(-24 * 3'600'000), QStringLiteral("Neu"));
    // Reads through the index taken before the clock changes; the actions cell carries a single
    // label.
    QCOMPARE(actions.data(roles::ButtonLabels).toStringList(), QStringList{QStringLiteral("PDF öffnen")});
}

void TestPayslipAdminScreen::doubleClickOnOpenKeepsTheNotice_data() {
    // The rows and the "how" column come from the shared double-click helper, one row per way of
    // clicking twice.
    test::addDoubleClickRows();
}

void TestPayslipAdminScreen::doubleClickOnOpenKeepsTheNotice() {
    QFETCH(int, how);
    PayslipAdminScreen *page = openPage();
    const QString id = page->model()->recordAt(0).id;
    AdminTableView *table = page->table();
    const QModelIndex index = page->model()->index(0, kPayslipActionsColumn);
    table->scrollTo(index);
    const QList<QRect> rects = table->cellDelegate()->buttonRects(table->visualRect(index), index);
    QVERIFY(!rects.isEmpty());
    // The second click lands on the notice's barrier: the notice stays.
    test::doubleClick(table->viewport(), rects.first().center(), test::DoubleClick(how));
    // The notice has to appear; after 50 ms it must still be open, and as the only overlay, so the
    // second click neither closed it nor opened a second one.
    QTRY_VERIFY(notice());
    QTest::qWait(50); // only shows that nothing closes it
    QVERIFY(notice());
    QCOMPARE(m_h->navigator()->overlays()->count(), 1);
    notice()->findChild<QPushButton *>(QStringLiteral("confidentialConfirm"))->click();
    // Confirming after the double click fetches the file exactly once.
    QTRY_COMPARE(fileRequests(id), 1);
}

void TestPayslipAdminScreen::cancelledNoticeStoresAndRequestsNothing() {
    PayslipAdminScreen *page = openPage();
    const QString id = page->model()->recordAt(0).id;
    // Runs twice: once with the cancel button, and once with the empty name, which means Escape
    // instead of a button.
    for (const char *button : {"confidentialCancel", ""}) {
        pressOpen(page, 0);
        QTRY_VERIFY(notice());
        toolkit::AlertDialog *dialog = notice();
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Vertrauliches Dokument"));
        // The skip box is ticked before each dismissal, which shows that a ticked box alone stores
        // nothing without confirmation.
        dialog->findChild<QCheckBox *>(QStringLiteral("confidentialSkipBox"))->click();
        // *button is false only for the empty string, so the Escape branch runs on the second
        // pass.
        if (*button)
            dialog->findChild<QPushButton *>(QString::fromLatin1(button))->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape); // closes without a result
        QTRY_VERIFY(!notice());
    }
    QTest::qWait(50); // only shows that nothing follows
    // After both dismissals there is no file request, no stored key, no launch and no skip flag in
    // the state.
    QCOMPARE(fileRequests(id), 0);
    QVERIFY(!m_h->backend.secureStorage.values.contains(QString::fromLatin1(kSkipKey)));
    QVERIFY(m_h->urlLauncher.launched.isEmpty());
    QVERIFY(!page->state()->skipConfidential());
}

void TestPayslipAdminScreen::understoodNoticeStoresTheFlagAndOpensAnOwnerOnlyCopy() {
    PayslipAdminScreen *page = openPage();
    const Payslip payslip = page->model()->recordAt(0);
    pressOpen(page, 0);
    QTRY_VERIFY(notice());
    // Ticking the box and confirming must both store "true" under kSkipKey and set the state's
    // skip flag.
    notice()->findChild<QCheckBox *>(QStringLiteral("confidentialSkipBox"))->click();
    notice()->findChild<QPushButton *>(QStringLiteral("confidentialConfirm"))->click();
    QTRY_COMPARE(m_h->urlLauncher.launched.size(), 1);
    // downloadingId has to clear after the launch, or a later pressOpen would find no button.
    QTRY_VERIFY(!page->state()->downloadingId());
    QCOMPARE(m_h->backend.secureStorage.values.value(QString::fromLatin1(kSkipKey)), QStringLiteral("true"));
    QVERIFY(page->state()->skipConfidential());
    QCOMPARE(fileRequests(payslip.id), 1);

    // The launcher gets a file URL. Its file must sit in a "payslip_" folder directly inside the
    // private downloads folder, named by payslipPdfName for the payslip's date.
    const QString path = QUrl(m_h->urlLauncher.launched.first()).toLocalFile();
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // Recorded at once, so cleanup removes the folder even if a later check fails.
    m_folders.append(folder.absoluteFilePath());
    QCOMPARE(file.fileName(), payslipPdfName(payslip.date));
    QVERIFY(folder.fileName().startsWith(QStringLiteral("payslip_")));
    QCOMPARE(folder.absolutePath(), PrivateDownloads::folder());
    // Every group and other permission bit. Both the folder and the file must have none of them,
    // which leaves them to the owner alone.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(folder.permissions() & others, QFile::Permissions());
    QCOMPARE(file.permissions() & others, QFile::Permissions());
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The opened file must hold the PDF bytes served by the devserver, and no error snack bar may
    // appear.
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    QVERIFY(m_h->snackBars().isEmpty());

    // A second opening downloads into a folder of its own, without the notice.
    pressOpen(page, 0);
    QTRY_COMPARE(m_h->urlLauncher.launched.size(), 2);
    QVERIFY(!notice());
    const QString second = QFileInfo(QUrl(m_h->urlLauncher.launched.last()).toLocalFile()).absolutePath();
    m_folders.append(second);
    // The second download gets a new folder rather than reusing the first one.
    QVERIFY(second != folder.absoluteFilePath());
}

void TestPayslipAdminScreen::pageClosedUnderTheNoticeStoresTheFlagAndDownloadsNothing() {
    PayslipAdminScreen *page = openPage();
    const QString id = page->model()->recordAt(0).id;
    pressOpen(page, 0);
    QTRY_VERIFY(notice());
    toolkit::AlertDialog *dialog = notice();
    dialog->findChild<QCheckBox *>(QStringLiteral("confidentialSkipBox"))->click();
    // The page is deleted while its notice is still open. Confirming afterwards must still store
    // the flag, but it must start no file request and no launch.
    delete page; // the notice stays on the root's overlays
    dialog->findChild<QPushButton *>(QStringLiteral("confidentialConfirm"))->click();
    QTRY_COMPARE(m_h->backend.secureStorage.values.value(QString::fromLatin1(kSkipKey)),
                 QStringLiteral("true"));
    QTest::qWait(50); // only shows that nothing follows
    QCOMPARE(fileRequests(id), 0);
    QVERIFY(m_h->urlLauncher.launched.isEmpty());
}

void TestPayslipAdminScreen::withTheFlagSetNoNoticeAndTwoTapsOneDownload() {
    // Stored before the page opens, so the page reads it while loading. QTRY is used because the
    // flag may arrive after loading ends.
    m_h->backend.secureStorage.values.insert(QString::fromLatin1(kSkipKey), QStringLiteral("true"));
    PayslipAdminScreen *page = openPage();
    QTRY_VERIFY(page->state()->skipConfidential());
    const QString id = page->model()->recordAt(0).id;
    pressOpen(page, 0);
    // The press marks the row as downloading at once, before any reply, and the row reports Busy.
    QCOMPARE(page->state()->downloadingId().value_or(QString()), id);
    QVERIFY(page->model()->index(0, kPayslipActionsColumn).data(roles::Busy).toBool());
    // While busy the row offers no button: taps there, and on other rows, start nothing.
    const QModelIndex busy = page->model()->index(0, kPayslipActionsColumn);
    // A busy row draws no button rectangles, so a tap there hits nothing.
    QVERIFY(page->table()->cellDelegate()->buttonRects(page->table()->visualRect(busy), busy).isEmpty());
    // Direct calls for the same row and for another row while one download runs. The checks below
    // show they add no request and no launch.
    QCoro::Task<> again = page->openPayslipPdf(page->model()->recordAt(0));
    QCoro::Task<> other = page->openPayslipPdf(page->model()->recordAt(1));
    QVERIFY(!notice());
    QTRY_COMPARE(m_h->urlLauncher.launched.size(), 1);
    QTRY_VERIFY(!page->state()->downloadingId());
    m_folders.append(QFileInfo(QUrl(m_h->urlLauncher.launched.first()).toLocalFile()).absolutePath());
    QTest::qWait(50); // only shows that nothing follows
    // Only the first payslip's file was requested, once, and only one URL was launched.
    QCOMPARE(fileRequests(id), 1);
    QCOMPARE(fileRequests(page->model()->recordAt(1).id), 0);
    QCOMPARE(m_h->urlLauncher.launched.size(), 1);
}

void TestPayslipAdminScreen::missingUrlSaysSoAndTheButtonReturns() {
    m_h->backend.secureStorage.values.insert(QString::fromLatin1(kSkipKey), QStringLiteral("true"));
    PayslipAdminScreen *page = openPage();
    QTRY_VERIFY(page->state()->skipConfidential());
    const QString id = page->model()->recordAt(0).id;
    // The file endpoint answers 200 with an empty JSON object, so the reply has no url field.
    m_h->backend.server.answerWith(u"/payslip/admin/" + id + u"/file", 200, QByteArrayLiteral("{}"));
    pressOpen(page, 0);
    QTRY_COMPARE(m_h->snackBars().size(), 1);
    // The exact snack-bar text, including the message naming the missing url.
    QCOMPARE(m_h->snackBars().first(),
             QStringLiteral("Download fehlgeschlagen: Exception: Ungültige Response: url fehlt"));
    QTRY_VERIFY(!page->state()->downloadingId());
    // After the failure the row is no longer busy, so its button can be pressed again.
    QVERIFY(!page->model()->index(0, kPayslipActionsColumn).data(roles::Busy).toBool());
    QVERIFY(m_h->urlLauncher.launched.isEmpty());

    // With the fault cleared, the same row downloads normally. This proves the failed attempt left
    // no lock behind.
    m_h->backend.server.clearFaults();
    pressOpen(page, 0);
    QTRY_COMPARE(m_h->urlLauncher.launched.size(), 1);
    m_folders.append(QFileInfo(QUrl(m_h->urlLauncher.launched.first()).toLocalFile()).absolutePath());
}

void TestPayslipAdminScreen::failedTransferNeverShowsTheSignature() {
    m_h->backend.secureStorage.values.insert(QString::fromLatin1(kSkipKey), QStringLiteral("true"));
    PayslipAdminScreen *page = openPage();
    QTRY_VERIFY(page->state()->skipConfidential());
    // The storage refuses the download; its address carries the signature in the query.
    QString signedQuery;
    devserver::DevServer &server = m_h->backend.server;
    // Every GET to a storage path records its query and sets a 403 answer for that path, so the
    // signed address the page follows is refused.
    connect(&server, &devserver::DevServer::requestReceived, this,
            [&server, &signedQuery](const devserver::RecordedRequest &r) {
                if (r.method == "GET" && r.path.startsWith(u"/storage/")) {
                    signedQuery = r.query;
                    server.answerWith(r.path, 403, QByteArrayLiteral("denied"));
                }
            });
    pressOpen(page, 0);
    QTRY_COMPARE(m_h->snackBars().size(), 1);
    const QString shown = m_h->snackBars().first();
    QVERIFY2(shown.startsWith(QStringLiteral("Download fehlgeschlagen: ")), qPrintable(shown));
    // The query must be non-empty, so the check below really compares against a signature. The
    // message must contain neither that query nor any "?".
    QVERIFY(!signedQuery.isEmpty());
    QVERIFY2(!shown.contains(signedQuery) && !shown.contains(u'?'), qPrintable(shown));
    QVERIFY(m_h->urlLauncher.launched.isEmpty());
    // No bearer token went to the storage.
    bool sawStorage = false;
    // Every request to storage must lack an Authorization header. sawStorage makes sure at least
    // one such request was checked.
    for (const devserver::RecordedRequest &r : server.requests()) {
        if (r.path.startsWith(u"/storage/")) {
            sawStorage = true;
            QVERIFY(!r.hasHeader("Authorization"));
        }
    }
    QVERIFY(sawStorage);
    QTRY_VERIFY(!page->state()->downloadingId());
}

void TestPayslipAdminScreen::signOutLeavesNothingOfAnOpenedPayslip() {
    m_h->backend.secureStorage.values.insert(QString::fromLatin1(kSkipKey), QStringLiteral("true"));
    PayslipAdminScreen *page = openPage();
    QTRY_VERIFY(page->state()->skipConfidential());
    // Two payslips are opened one after another, each waiting for the launch and for the busy
    // state to clear.
    pressOpen(page, 0);
    QTRY_COMPARE(m_h->urlLauncher.launched.size(), 1);
    QTRY_VERIFY(!page->state()->downloadingId());
    pressOpen(page, 1);
    QTRY_COMPARE(m_h->urlLauncher.launched.size(), 2);
    QTRY_VERIFY(!page->state()->downloadingId());
    QStringList paths;
    for (const QString &url : std::as_const(m_h->urlLauncher.launched))
        paths.append(QUrl(url).toLocalFile());
    for (const QString &path : std::as_const(paths))
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    // Nothing went to the shared temporary folder.
    QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());

    // Read before logout, because the folder is expected to be gone afterwards.
    const QString downloads = PrivateDownloads::folder();
    m_h->backend.api.logout();
    // Checked right after logout without waiting: both files, their payslip folders and the
    // downloads folder itself must already be gone.
    for (const QString &path : std::as_const(paths)) {
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        QVERIFY2(!QFileInfo::exists(QFileInfo(path).absolutePath()), qPrintable(path));
    }
    QVERIFY(!QFileInfo::exists(downloads));
    QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestPayslipAdminScreen::summaryValueShrinksInsteadOfBeingCut() {
    // At 500 px the summary cards get little width, which forces the long sum to shrink.
    m_h->window.resize(QSize(500, 900));
    PayslipServices services = apiPayslipServices(m_h->backend.api);
    // A single payslip with a twelve-digit net amount replaces the server list. Only its id and
    // amount are set.
    services.fetchPayslips = []() -> QCoro::Task<QList<Payslip>> {
        Payslip big;
        big.id = QStringLiteral("big");
        big.netAmount = 123456789012.34;
        co_return QList<Payslip>{big};
    };
    PayslipAdminScreen *page = openPage(services);
    StatsCard *sum = page->statsHeader()->cards().at(0);
    auto *value = sum->findChild<QLabel *>(QStringLiteral("statsCardValue"));
    // German number format, with dots for thousands, a decimal comma and a no-break space before
    // the euro sign.
    QCOMPARE(value->text(), QStringLiteral("123.456.789.012,34\u00A0€"));
    // The font drops below 20 px, and the text's measured advance fits within the label's width,
    // so it is shrunk rather than cut.
    QVERIFY(value->font().pixelSize() < 20);
    const int room = value->width();
    QVERIFY2(QFontMetrics(value->font()).horizontalAdvance(value->text()) <= room,
             qPrintable(QString::number(room)));
    // A short value keeps the full size.
    auto *count = page->statsHeader()->cards().at(1)->findChild<QLabel *>(QStringLiteral("statsCardValue"));
    // The count card's short value keeps the full 20 px.
    QCOMPARE(count->font().pixelSize(), 20);
}

QTEST_MAIN(TestPayslipAdminScreen)
#include "tst_payslip_admin_screen.moc"
