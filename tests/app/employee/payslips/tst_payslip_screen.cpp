// The payslip screen against the devserver: the list, the year filter and
// the summary, the copy shown first, the download into the temporary
// directory and every message of a failed load or open.

#include "app/core/model/json.h"
#include "app/core/platform/private_downloads.h"
#include "app/core/vocabulary/euro_format.h"
#include "app/employee/payslips/employee_payslip.h"
#include "app/employee/payslips/payslip_download.h"
#include "app/employee/payslips/payslip_list_model.h"
#include "app/employee/payslips/payslip_screen.h"
#include "devserver/dev_data.h"
#include "devserver/sample_data.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"
#include "tests/support/own_user_folders.h"
#include "tests/support/self_service_harness.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_list_view.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/pull_to_refresh.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;
using app::PayslipScreen;
using namespace Qt::StringLiterals;

namespace {

const QString kCurrentId = QString::fromLatin1(devserver::sample::kPayslipCurrentId);

// Returns a pointer into the devserver's own data, so a test that edits the returned payslip
// changes what the backend serves on the next request; the result is null when no payslip has that
// id.
devserver::DevPayslip *devPayslip(SelfServiceHarness &h, const QString &id) {
    return h.backend.server.data().business().payslipById(id);
}

// The rows of the shown list of cards, top to bottom (none while it is hidden).
QList<QModelIndex> cards(PayslipScreen *screen) {
    QList<QModelIndex> found;
    toolkit::CardListView *view = screen->listView();
    // An empty result while the view is hidden makes waits on cardIds fail until the list is
    // actually shown, not just filled.
    if (!view->isVisibleTo(screen))
        return found;
    // Rows come from the view's model, so after a year chip is chosen only that year's rows are
    // returned.
    for (int row = 0; row < view->model()->rowCount(); ++row)
        found.append(view->model()->index(row, 0));
    return found;
}

// The IdRole of each shown card in display order, the order the list test compares against the
// newest-first expectation.
QStringList cardIds(PayslipScreen *screen) {
    QStringList ids;
    for (const QModelIndex &card : cards(screen))
        ids.append(card.data(app::PayslipListModel::IdRole).toString());
    return ids;
}

// A left click in the middle of a row's card.
void clickCard(PayslipScreen *screen, const QModelIndex &card) {
    toolkit::CardListView *view = screen->listView();
    // visualRect is in viewport coordinates, so the click is sent to the viewport and not to the
    // view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(card).center());
}

QList<toolkit::Chip *> chips(PayslipScreen *screen) {
    // The year chips share one object name; sorting by x makes first() the leftmost chip and
    // last() the rightmost, which the list test expects to be the oldest year.
    QList<toolkit::Chip *> found = screen->findChildren<toolkit::Chip *>(u"payslipYearChip"_s);
    std::sort(found.begin(), found.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    return found;
}

QString labelText(PayslipScreen *screen, const QString &name) {
    const auto *label = screen->findChild<QLabel *>(name);
    // A missing label gives an empty string, so the comparison fails rather than dereferencing
    // null.
    return label ? label->text() : QString();
}

} // namespace

class TestPayslipScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listsNewestFirstWithYearChipsAndSummary();
    void reloadKeepsTheYearFilter();
    void showsTheCopyFirstAndKeepsItWhenTheLoadFails();
    void failedLoadWithNothingHeldSaysSo();
    void unreadableCopyLeavesTheLoadToTheUser();
    void downloadLandsInsideTheDownloadDirectory_data();
    void downloadLandsInsideTheDownloadDirectory();
    void plantedLinkIsReplacedNotFollowed();
    void downloadsGoAtSignOutAndTheFolderStaysPrivate();
    void failedOpenShowsItsMessageAndClosesTheProgressOnce_data();
    void failedOpenShowsItsMessageAndClosesTheProgressOnce();
    void openerThatCannotOpenIsReported();
    void keyboardOpensTheCurrentPayslip_data();
    void keyboardOpensTheCurrentPayslip();
    void screenReadersReadEachPayslip();

private:
    PayslipScreen *openScreen();
    // Taps the card and waits until the progress dialog has opened and closed.
    void tapAndSettle(PayslipScreen *screen, const QString &id);

    // Built fresh in init and released in cleanup, so no payslip, request or snack bar carries
    // over from one test slot to the next.
    std::unique_ptr<SelfServiceHarness> m_h;
    // The shared temporary folder and the user's cache location: the test's own here.
    std::unique_ptr<test::OwnUserFolders> m_own;
    // Counts of overlays opened and closed on the navigator since init; they count every overlay,
    // and the tests expect the progress dialog to be the only one.
    int m_opened = 0;
    int m_closed = 0;
};

void TestPayslipScreen::init() {
    // The user folders come before the harness, and the next checks require
    // PrivateDownloads::folder() to resolve under the test's own cache path, so every path
    // compared later lies inside folders this test owns.
    m_own = std::make_unique<test::OwnUserFolders>();
    QVERIFY(m_own->isValid());
    QVERIFY(app::PrivateDownloads::folder().startsWith(m_own->cachePath() + u'/'));
    m_h = std::make_unique<SelfServiceHarness>();
    m_opened = m_closed = 0;
    auto *overlays = m_h->navigator()->overlays();
    // Connected once per test slot, since init runs before each one and the counters are zeroed
    // just above.
    connect(overlays, &toolkit::OverlayHost::overlayOpened, this, [this]() { ++m_opened; });
    connect(overlays, &toolkit::OverlayHost::overlayClosed, this, [this]() { ++m_closed; });
}

void TestPayslipScreen::cleanup() {
    // Released in the reverse order of init: the harness, built after the folders, goes before
    // them.
    m_h.reset();
    m_own.reset();
}

PayslipScreen *TestPayslipScreen::openScreen() {
    auto *screen = new PayslipScreen(m_h->backend.api);
    // Qt's model tester checks every load, filter and reload of the list's model.
    new QAbstractItemModelTester(screen->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 screen->listModel());
    m_h->window.show(screen);
    return screen;
}

void TestPayslipScreen::tapAndSettle(PayslipScreen *screen, const QString &id) {
    QModelIndex card;
    // Looks the card up by id among the shown rows; when the id is not shown, the QVERIFY below
    // ends the test.
    for (const QModelIndex &c : cards(screen)) {
        if (c.data(app::PayslipListModel::IdRole).toString() == id)
            card = c;
    }
    QVERIFY(card.isValid());
    clickCard(screen, card);
    // Checked right after the click, before any waiting: the tap must already have opened exactly
    // one overlay, the progress dialog.
    QCOMPARE(m_opened, 1);
    QVERIFY(m_h->navigator()->overlays()->top());
    QCOMPARE(m_h->navigator()->overlays()->top()->content()->objectName(), u"payslipProgress"_s);
    // The wait ends only once an overlay has closed and the tap has an outcome: a snack bar on
    // failure or a launched URL on success.
    QVERIFY(SelfServiceHarness::waitFor([this]() {
        return m_closed > 0 && (!m_h->snackBars().isEmpty() || !m_h->urlLauncher.launched.isEmpty());
    }));
}

void TestPayslipScreen::listsNewestFirstWithYearChipsAndSummary() {
    const QDate today = m_h->backend.server.data().today();
    // Two payslips of an earlier year beside the sample's two recent ones.
    auto &business = m_h->backend.server.data().business();
    const QString technician = QString::fromLatin1(devserver::seed::kTechnicianId);
    QStringList added;
    // Both payslips fall on the 28th of June and of November three years before the devserver's
    // today, with nets 1000.25 and 2000.5; prepending leaves November's id before June's, the
    // order newest-first gives them.
    for (const auto &[month, net] : {std::pair{6, 1000.25}, std::pair{11, 2000.5}}) {
        devserver::DevPayslip extra;
        extra.id = business.newId(devserver::id_kind::kPayslip);
        extra.accountId = technician;
        extra.date = QDateTime(QDate(today.year() - 3, month, 28), QTime(10, 0)).toMSecsSinceEpoch();
        extra.netAmount = net;
        business.payslips.append(extra);
        added.prepend(extra.id); // November before June
    }

    // Only the technician's payslips are counted, since the test expects the screen to list
    // exactly these and the data may hold other accounts' payslips.
    int own = 0;
    for (const devserver::DevPayslip &p : business.payslips)
        own += p.accountId == technician;
    PayslipScreen *screen = openScreen();
    // Waiting for both the end of loading and the full count keeps the checks below off a
    // half-filled list.
    QVERIFY(SelfServiceHarness::waitFor(
        [&]() { return !screen->state().loading && cardIds(screen).size() == own; }));

    // Newest first, as the dates say (the backend's order is not relied on).
    QList<app::EmployeePayslip> expected = screen->state().allPayslips;
    // The two added payslips are expected to be the last two cards, November then June.
    QCOMPARE(cardIds(screen).mid(own - 2), added);
    // Pairwise check that each date is not earlier than the next one; payslips with equal dates
    // may come in either order.
    for (qsizetype i = 1; i < expected.size(); ++i)
        QVERIFY(expected.at(i - 1).date >= expected.at(i).date);
    QCOMPARE(cardIds(screen).first(), kCurrentId);

    QStringList years;
    for (toolkit::Chip *chip : chips(screen))
        years.append(chip->text());
    QCOMPARE(years, app::payslipYears(expected));
    // The rightmost chip must be the year of the added payslips, three years back.
    QCOMPARE(years.last(), QString::number(today.year() - 3));

    // Before any chip is chosen the summary covers all payslips under the overall title.
    const double all = app::payslipTotal(expected);
    QCOMPARE(labelText(screen, u"payslipSummaryTitle"_s), u"Auszahlungen Gesamt"_s);
    QCOMPARE(labelText(screen, u"payslipSummaryAmount"_s), app::formatEuro(all));

    // A chip filters to its year; the chips stay those of all payslips.
    toolkit::Chip *oldest = chips(screen).last();
    QTest::mouseClick(oldest, Qt::LeftButton);
    // Lets the chip's click reach the screen before its labels and cards are read.
    settle();
    const QString oldYear = QString::number(today.year() - 3);
    QCOMPARE(labelText(screen, u"payslipSummaryTitle"_s), u"Auszahlungen "_s + oldYear);
    // 3000.75 is 1000.25 + 2000.5, the two payslips added for that year, so the filtered summary
    // totals only the chosen year.
    QCOMPARE(labelText(screen, u"payslipSummaryAmount"_s), app::formatEuro(3000.75));
    QCOMPARE(cardIds(screen), added);
    QVERIFY(chips(screen).last()->isSelected());
    // The number of chips does not change: chips come from all payslips, not from the filtered
    // ones.
    QCOMPARE(chips(screen).size(), years.size());

    // Tapping it again shows every payslip.
    QTest::mouseClick(chips(screen).last(), Qt::LeftButton);
    settle();
    QCOMPARE(labelText(screen, u"payslipSummaryTitle"_s), u"Auszahlungen Gesamt"_s);
    QCOMPARE(cardIds(screen).size(), own);
    QVERIFY(!chips(screen).last()->isSelected());

    // The list is cached in its cache form, newest first.
    const QCborArray cached =
        app::json::parse(m_h->backend.secureStorage.values.value(u"payslip_cache"_s)).toArray();
    QCOMPARE(cached.size(), own);
    QCOMPARE(cached.at(0).toMap().value(u"id"_s).toString(), kCurrentId);
    QCOMPARE(cached.at(0).toMap().keys().size(), 4);
}

void TestPayslipScreen::reloadKeepsTheYearFilter() {
    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return !screen->state().loading; }));
    // The leftmost chip, the newest year.
    const QString year = chips(screen).first()->text();
    screen->selectPayslipYear(year);
    // A payslip of that year arrives with the reload.
    devserver::DevPayslip extra;
    extra.id = m_h->backend.server.data().business().newId(devserver::id_kind::kPayslip);
    extra.accountId = QString::fromLatin1(devserver::seed::kTechnicianId);
    // The second of January of the chosen year, so the new payslip falls inside the filter.
    extra.date = QDateTime(QDate(year.toInt(), 1, 2), QTime(10, 0)).toMSecsSinceEpoch();
    extra.netAmount = 1;
    m_h->backend.server.data().business().payslips.append(extra);
    auto *refresh = screen->findChild<QAbstractButton *>(u"payslipRefreshButton"_s);
    QVERIFY(refresh);
    QCOMPARE(refresh->toolTip(), u"Aktualisieren"_s);
    refresh->click();
    // The new id turning up in the filtered list shows the button's reload reached the backend and
    // the filter was applied to the new list.
    QVERIFY(SelfServiceHarness::waitFor([&]() { return cardIds(screen).contains(extra.id); }));

    // A pull reloads too and ends with the load; the filter still holds.
    auto *area = screen->findChild<toolkit::PullToRefreshArea *>(u"payslipList"_s);
    QVERIFY(area);
    // Counting the list requests before the pull lets the check after it prove exactly one more
    // load.
    const int loads = m_h->requestCount("GET", u"/payslip"_s);
    // await returns when the pull's refresh ends, so the count and the state below are read after
    // that load.
    await(area->refresh());
    QCOMPARE(m_h->requestCount("GET", u"/payslip"_s), loads + 1);
    QCOMPARE(screen->state().selectedYear, std::optional<QString>(year));
    QCOMPARE(labelText(screen, u"payslipSummaryTitle"_s), u"Auszahlungen "_s + year);
    // Every shown payslip must still belong to the chosen year after both reloads.
    for (const app::EmployeePayslip &p : screen->state().shownPayslips)
        QCOMPARE(p.date.toString(u"yyyy"_s), year);
}

void TestPayslipScreen::showsTheCopyFirstAndKeepsItWhenTheLoadFails() {
    // A copy with one payslip is placed in secure storage before the screen opens.
    m_h->backend.secureStorage.values.insert(
        u"payslip_cache"_s,
        uR"([{"id":"cached-1","date":"2024-05-31T10:00:00.000","netAmount":1500.5,"fileName":"Mai.pdf"}])"_s);
    // Holding the list request keeps the load pending, so whatever the screen shows until it ends
    // can only come from the copy.
    m_h->backend.server.holdRequests(u"/payslip"_s);
    LogCapture log;
    PayslipScreen *screen = openScreen();
    // Once the request is held, the copy is already on screen, loading is off, and the summary is
    // the copy's single amount, 1500.5.
    QVERIFY(SelfServiceHarness::waitFor([&]() { return m_h->backend.server.heldRequestCount() == 1; }));
    QCOMPARE(cardIds(screen), QStringList{u"cached-1"_s});
    QVERIFY(!screen->state().loading);
    QCOMPARE(labelText(screen, u"payslipSummaryAmount"_s), app::formatEuro(1500.5));

    m_h->backend.server.stopListening(); // the backend is gone
    // With the devserver gone the held load fails; the test waits for the logged error, not for a
    // snack bar.
    QVERIFY(SelfServiceHarness::waitFor([&]() { return log.anyContains(u"Fehler Payslip-Load: "_s); }));
    QCOMPARE(cardIds(screen), QStringList{u"cached-1"_s});
    // With a copy on screen the failure keeps it and shows no snack bar, unlike the next test,
    // where nothing is held.
    QVERIFY(m_h->snackBars().isEmpty());
}

void TestPayslipScreen::failedLoadWithNothingHeldSaysSo() {
    // Every list request answers 500 and no copy is planted, so the screen has nothing to show.
    m_h->backend.server.answerWith(u"/payslip"_s, 500, "{}");
    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return !m_h->snackBars().isEmpty(); }));
    QCOMPARE(m_h->snackBars(), QStringList{u"Abrechnungen konnten nicht geladen werden."_s});
    QVERIFY(!screen->state().loading);
    auto *empty = screen->findChild<QWidget *>(u"payslipEmptyState"_s);
    // Loading has ended with the empty state visible and the spinner either absent or hidden.
    QVERIFY(empty && empty->isVisibleTo(screen));
    QVERIFY(!screen->findChild<QWidget *>(u"payslipSpinner"_s) ||
            !screen->findChild<QWidget *>(u"payslipSpinner"_s)->isVisibleTo(screen));
}

void TestPayslipScreen::unreadableCopyLeavesTheLoadToTheUser() {
    // A failing secure storage makes the read of the copy fail; the screen is expected to log it
    // and stay in loading with its spinner.
    m_h->backend.secureStorage.failing = true;
    LogCapture log;
    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return log.anyContains(u"Fehler Payslip-Cache: "_s); }));
    QVERIFY(screen->state().loading);
    QVERIFY(screen->findChild<QWidget *>(u"payslipSpinner"_s)->isVisibleTo(screen));

    // The refresh button loads; nothing else asked the backend before it.
    m_h->backend.secureStorage.failing = false;
    screen->findChild<QAbstractButton *>(u"payslipRefreshButton"_s)->click();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return !screen->state().loading; }));
    QVERIFY(!screen->state().allPayslips.isEmpty());
    // A single list request in all, the refresh button's: nothing asked the backend while the copy
    // could not be read.
    QCOMPARE(m_h->requestCount("GET", u"/payslip"_s), 1);
    QVERIFY(m_h->snackBars().isEmpty());
}

void TestPayslipScreen::downloadLandsInsideTheDownloadDirectory_data() {
    // Each row pairs the backend's file name with the name expected on disk: parent steps and
    // leading directories are dropped, a name without an extension gets .pdf, and a 296-character
    // stem plus .pdf (300 characters) is cut to a 251-character stem plus .pdf, 255 characters.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("written");
    QTest::newRow("parent steps") << u"../../x.pdf"_s << u"x.pdf"_s;
    QTest::newRow("absolute path") << u"/abs/x.pdf"_s << u"x.pdf"_s;
    QTest::newRow("no name") << QString() << QString(); // the month's name, below
    QTest::newRow("no extension") << u"Lohn"_s << u"Lohn.pdf"_s;
    QTest::newRow("300 bytes") << QString(296, u'y') + u".pdf"_s << QString(251, u'y') + u".pdf"_s;
}

void TestPayslipScreen::downloadLandsInsideTheDownloadDirectory() {
    QFETCH(QString, fileName);
    QFETCH(QString, written);
    devserver::DevPayslip *payslip = devPayslip(*m_h, kCurrentId);
    QVERIFY(payslip);
    payslip->fileName = fileName; // empty: the key is left out
    // The name built from the payslip's month; for a payslip dated in May 2024 this is
    // abrechnung_2024_05.pdf.
    if (written.isEmpty())
        written = u"abrechnung_"_s + QDateTime::fromMSecsSinceEpoch(payslip->date).toString(u"yyyy_MM"_s) +
                  u".pdf"_s;

    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return cardIds(screen).contains(kCurrentId); }));
    tapAndSettle(screen, kCurrentId);
    // One overlay closed, none left and no snack bar: the download succeeded.
    QCOMPARE(m_closed, 1);
    QCOMPARE(m_h->overlayCount(), 0);
    QCOMPARE(m_h->snackBars(), QStringList());

    const QDir downloads(app::PrivateDownloads::folder());
    QCOMPARE(m_h->urlLauncher.launched.size(), 1);
    // The launched URL is a file URL whose local path must be the expected name directly inside
    // the private downloads folder.
    const QString path = QUrl(m_h->urlLauncher.launched.first()).toLocalFile();
    QCOMPARE(path, downloads.absoluteFilePath(written));
    // Nothing else: no staging file, nothing above the directory, nothing in
    // the shared temporary folder.
    QCOMPARE(downloads.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{written});
    // The test's own root folder holds no files, and the tmp folder below it holds no entries of
    // any kind.
    QCOMPARE(QDir(m_own->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(
        QDir(m_own->path() + u"/tmp"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
    const QFileDevice::Permissions folderMode = QFile::permissions(downloads.absolutePath());
    // The downloads folder must grant its owner read, write and execute, and group and others
    // nothing, i.e. mode 0700.
    QCOMPARE(folderMode & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(folderMode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds exactly the bytes the devserver stores under the payslip's file key.
    QCOMPARE(file.readAll(), m_h->backend.server.object(payslip->fileKey)->bytes);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The downloaded file itself gives group and others no permission at all.
    QCOMPARE(file.permissions() & others, QFileDevice::Permissions());
}

void TestPayslipScreen::plantedLinkIsReplacedNotFollowed() {
    devserver::DevPayslip *payslip = devPayslip(*m_h, kCurrentId);
    payslip->fileName = u"Lohn.pdf"_s;
    // A file outside the downloads folder with known content, the target of the planted link.
    const QString victim = m_own->path() + u"/victim.txt"_s;
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    const QString target = app::PrivateDownloads::folder() + u"/Lohn.pdf"_s;
    // A symbolic link with the download's own name points at that file; writing through it would
    // overwrite "keep".
    QVERIFY(QFile::link(victim, target));

    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return cardIds(screen).contains(kCurrentId); }));
    tapAndSettle(screen, kCurrentId);
    QCOMPARE(m_h->urlLauncher.launched.size(), 1);

    // After the download the name is a regular file holding the downloaded bytes, while the linked
    // file still reads "keep".
    QVERIFY(!QFileInfo(target).isSymLink());
    QFile planted(victim);
    QVERIFY(planted.open(QIODevice::ReadOnly));
    QCOMPARE(planted.readAll(), QByteArray("keep"));
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), m_h->backend.server.object(payslip->fileKey)->bytes);
}

void TestPayslipScreen::downloadsGoAtSignOutAndTheFolderStaysPrivate() {
    devserver::DevPayslip *payslip = devPayslip(*m_h, kCurrentId);
    payslip->fileName = u"Lohn.pdf"_s;
    // A folder left open to others by someone else is closed again before use.
    const QString folder = app::PrivateDownloads::folder();
    // Read and execute for others are added to the folder before the screen opens.
    QVERIFY(QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther));
    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return cardIds(screen).contains(kCurrentId); }));
    tapAndSettle(screen, kCurrentId);
    QCOMPARE(m_h->urlLauncher.launched.size(), 1);
    QVERIFY(QFile::exists(folder + u"/Lohn.pdf"_s));
    // After a download those bits are cleared again.
    QCOMPARE(QFile::permissions(folder) & (QFileDevice::ReadOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());

    m_h->backend.api.logout();
    // Signing out removes the whole downloads folder, not just the file.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestPayslipScreen::failedOpenShowsItsMessageAndClosesTheProgressOnce_data() {
    // Three faults, each with the exact snack text it must give and whether an open error is
    // logged: storage answers 404, the storage connection breaks without an answer, or the file
    // endpoint answers 200 without a URL.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("logged");
    QTest::newRow("status 404") << u"404"_s << u"Download fehlgeschlagen: 404"_s << false;
    QTest::newRow("no answer") << u"drop"_s << u"Download fehlgeschlagen:"_s << false;
    QTest::newRow("missing URL") << u"no url"_s
                                 << u"Download fehlgeschlagen. Bitte versuche es später erneut."_s << true;
}

void TestPayslipScreen::failedOpenShowsItsMessageAndClosesTheProgressOnce() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, logged);
    devserver::DevServer &server = m_h->backend.server;
    if (fault == u"no url") {
        // The file endpoint answers 200 with an empty object, so no download URL is given.
        server.answerWith(u"/payslip/"_s + kCurrentId + u"/file"_s, 200, "{}");
    } else {
        // The storage request itself fails, once it arrives.
        connect(&server, &devserver::DevServer::requestReceived, this,
                [&server, fault](const devserver::RecordedRequest &request) {
                    // The storage path becomes known only when its request arrives, so the fault
                    // for that path is set up from the recorded request; the list and file
                    // requests pass untouched.
                    if (!request.path.startsWith(u"/storage/"))
                        return;
                    if (fault == u"404")
                        server.answerWith(request.path, 404, "NoSuchKey", "text/plain");
                    else
                        server.holdRequests(request.path);
                });
    }
    LogCapture log;
    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return cardIds(screen).contains(kCurrentId); }));
    // A direct click instead of tapAndSettle, because the connection must be broken while the
    // storage request is held, between the tap and its outcome.
    if (fault == u"drop") {
        clickCard(screen, cards(screen).first());
        QVERIFY(SelfServiceHarness::waitFor([&]() { return server.heldRequestCount() == 1; }));
        // While the request is held, the progress dialog is still the one overlay.
        QCOMPARE(m_h->overlayCount(), 1); // the progress stays while the download runs
        server.stopListening();           // the connection breaks without an answer
        QVERIFY(SelfServiceHarness::waitFor([&]() { return !m_h->snackBars().isEmpty(); }));
    } else {
        tapAndSettle(screen, kCurrentId);
    }
    QCOMPARE(m_h->snackBars(), QStringList{message});
    // Failure snack bars use the current theme's error colour.
    QCOMPARE(m_h->navigator()->snackBars()->current()->background(), toolkit::currentTheme().colors.error);
    QCOMPARE(m_opened, 1);
    QCOMPARE(m_closed, 1);
    QCOMPARE(m_h->overlayCount(), 0);
    QVERIFY(m_h->urlLauncher.launched.isEmpty());
    // Only the missing-URL row expects an open error in the log, and no log line may contain
    // signature=.
    QCOMPARE(log.anyContains(u"Payslip open error: "_s), logged);
    QVERIFY(!log.anyContains(u"signature="_s));
    // No partial or leftover file stays in the downloads folder after a failed open.
    QCOMPARE(
        QDir(m_own->path() + u"/downloads"_s).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
}

void TestPayslipScreen::openerThatCannotOpenIsReported() {
    // The fake launcher reports that it cannot open the file; the download itself still completes.
    m_h->urlLauncher.opens = false;
    devPayslip(*m_h, kCurrentId)->fileName = u"Lohn.pdf"_s;
    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return cardIds(screen).contains(kCurrentId); }));
    tapAndSettle(screen, kCurrentId);
    QVERIFY(SelfServiceHarness::waitFor([&]() { return !m_h->snackBars().isEmpty(); }));
    const QString path = QDir(app::PrivateDownloads::folder()).absoluteFilePath(u"Lohn.pdf"_s);
    // The snack text ends with the launcher's error text, which carries the absolute path of the
    // downloaded file.
    QCOMPARE(
        m_h->snackBars(),
        QStringList{u"Das Dokument konnte nicht geöffnet werden: there are some errors when open "_s + path});
    QCOMPARE(m_closed, 1);
}

void TestPayslipScreen::keyboardOpensTheCurrentPayslip_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestPayslipScreen::keyboardOpensTheCurrentPayslip() {
    QFETCH(int, key);
    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return cardIds(screen).size() >= 2; }));
    const app::EmployeePayslip second = screen->listModel()->payslipAt(1);
    // The two rows must differ in file name, so the opened file name proves the second row was
    // opened and not the first.
    QVERIFY(second.fileName != screen->listModel()->payslipAt(0).fileName);

    // Tab focus lands on the first row; Down moves to the second, which opens.
    toolkit::CardListView *view = screen->listView();
    // Tab focus must make the first row current, so that one Down key moves to the second.
    view->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(view->hasFocus());
    QCOMPARE(view->currentIndex().row(), 0);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), 1);
    // The row's int is turned back into a key, so Return, Enter and Space each open the current
    // row.
    QTest::keyClick(view, Qt::Key(key));
    QCOMPARE(m_opened, 1);
    QVERIFY(SelfServiceHarness::waitFor([this]() { return !m_h->urlLauncher.launched.isEmpty(); }));
    // The expected name is built like the download's: the payslip's file name, with the month's
    // default name as the fallback.
    QCOMPARE(QUrl(m_h->urlLauncher.launched.first()).fileName(),
             app::payslipDownloadName(second.fileName, app::defaultPayslipFileName(second.date)));
    QCOMPARE(m_closed, 1);
}

void TestPayslipScreen::screenReadersReadEachPayslip() {
    PayslipScreen *screen = openScreen();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return cardIds(screen).contains(kCurrentId); }));
    // The list view's accessible interface has one child for each shown row.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(screen->listView());
    QVERIFY(list);
    const QList<QModelIndex> rows = cards(screen);
    QCOMPARE(list->childCount(), int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const app::EmployeePayslip &payslip = screen->listModel()->payslipAt(row);
        QAccessibleInterface *cell = list->child(row);
        QVERIFY(cell);
        // Each row reads as its month title, ", Netto: " and the net in euro, with opening the PDF
        // as its description.
        QCOMPARE(cell->text(QAccessible::Name),
                 app::payslipMonthTitle(payslip.date) + u", Netto: "_s + app::formatEuro(payslip.netAmount));
        QCOMPARE(cell->text(QAccessible::Description), u"PDF öffnen"_s);
    }
}

QTEST_MAIN(TestPayslipScreen)
#include "tst_payslip_screen.moc"
