// The vacation page through its widgets: filters, chips, search and header
// taps over fixed requests; loads, the details and the edit dialog against
// the devserver.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/detail_row.h"
#include "app/admin/common/stats_header.h"
#include "app/admin/vacations/vacation_admin_screen.h"
#include "app/admin/vacations/vacation_admin_state.h"
#include "app/admin/vacations/vacation_edit_dialog.h"
#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "devserver/dev_data.h"
#include "tests/app/admin/common/admin_page_probe.h"
#include "tests/app/admin/vacations/vacation_fixtures.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/snack_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/date_picker.h"
#include "toolkit/widgets/spinner.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;
using test::at;
using test::await;
using test::bodyKeys;
using test::person;
using test::vacation;

namespace {

// Drives the vacation admin page through its widgets. Fixed-data services let the filter, chip,
// search and sort tests use known rows. The devserver-backed API is used for loading, details,
// editing and failure paths. init installs the platform on the test hub, signs in as the company
// admin and awaits fetchMe before building the shell window, and it records every snack bar text
// in m_snackBars. cleanup tears these down in reverse. openPage attaches a model tester to each
// page before showing it, so every model reset is also checked against the item-model contract.
// kWait is the timeout in milliseconds for waits that involve the devserver.
constexpr int kWait = 10000;

// Reads ids in the order the shown model presents them, so it reflects both the active filters and
// the sort.
QStringList rowIds(const VacationModel *model) {
    QStringList ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids.append(model->recordAt(row).id);
    return ids;
}

// The stats header's cards are read by index: 0 is the row count and 1 is the working days; 2 and
// 3 are further counts.
QString cardValue(const StatsHeader *header, int card) {
    return header->cards().at(card)->spec().value;
}

// The lists are captured by value, so every load returns the same data. The update succeeds at
// once without changing anything, so a reload after saving shows the unchanged rows.
VacationServices fixedServices(QList<VacationRequest> requests, QList<Account> accounts) {
    VacationServices s;
    s.fetchVacations = [requests]() -> QCoro::Task<QList<VacationRequest>> {
        // Returns a fresh copy on each call and leaves the captured list intact for later loads.
        QList<VacationRequest> copy = requests;
        co_return copy;
    };
    s.fetchAccounts = [accounts]() -> QCoro::Task<QList<Account>> {
        QList<Account> copy = accounts;
        co_return copy;
    };
    s.updateVacation = [](QString, VacationUpdate) -> QCoro::Task<> {
        co_return;
    };
    return s;
}

} // namespace

class TestVacationAdminScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void filtersChipsSearchAndSortThroughItsWidgets();
    void failedLoadKeepsTheListAndSaysSo();
    void detailsShowTheRequest();
    void editDialogOpensWithTheRequestsValues_data();
    void editDialogOpensWithTheRequestsValues();
    void savedEditSendsItsBodyAndReloads();
    void failedSaveKeepsTheDialogOpen();

private:
    VacationAdminScreen *openPage(VacationAdminScreen *page = nullptr);
    void pressRowButton(VacationAdminScreen *page, int row, int button);
    VacationEditDialog *openEditor(VacationAdminScreen *page, int row);
    template <typename T> T *topOverlay() const;
    QList<devserver::RecordedRequest> requests(const QByteArray &method, const QString &path) const;

    // Owns the devserver and the API client the pages use; it is destroyed last in cleanup.
    std::unique_ptr<test::ApiBackend> m_backend;
    std::unique_ptr<test::ShellWindow> m_window;
    // The text of every snack bar shown since init, in the order they appeared.
    QStringList m_snackBars;
};

void TestVacationAdminScreen::init() {
    m_backend = std::make_unique<test::ApiBackend>();
    // The platform must be installed on the hub's app side before signing in and before any window
    // uses it.
    Platform::install(m_backend->hub.appSide());
    m_backend->signInAs(QString::fromLatin1(devserver::seed::kCompanyAdminId));
    // The current user is fetched before the window is built, so the page starts with a signed-in
    // admin.
    await(m_backend->api.fetchMe());
    m_window = std::make_unique<test::ShellWindow>(QSize(1280, 900), m_backend->api);
    m_snackBars.clear();
    connect(m_window->navigator()->snackBars(), &toolkit::SnackBarHost::snackBarShown, this,
            [this](toolkit::SnackBar *bar) { m_snackBars.append(bar->text()); });
}

void TestVacationAdminScreen::cleanup() {
    // The window and its pages go first while the platform and backend still exist; the platform
    // is uninstalled before the backend it points into is destroyed.
    m_window.reset();
    Platform::install(nullptr);
    m_backend.reset();
}

VacationAdminScreen *TestVacationAdminScreen::openPage(VacationAdminScreen *page) {
    // Without a page given, the page talks to the devserver through the real API.
    if (!page)
        page = new VacationAdminScreen(m_backend->api);
    // Every reset of the shown model also checks its contract.
    new QAbstractItemModelTester(page->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 page->model());
    m_window->show(page);
    // Lets pending events run so the page has started its first load before the test continues.
    test::settle();
    return page;
}

void TestVacationAdminScreen::pressRowButton(VacationAdminScreen *page, int row, int button) {
    // Row buttons live in the actions column; the button index selects details or edit.
    test::pressRowButton(page->table(), page->model()->index(row, kVacationActionsColumn), button);
}

template <typename T> T *TestVacationAdminScreen::topOverlay() const {
    return test::topOverlay<T>(m_window->navigator());
}

VacationEditDialog *TestVacationAdminScreen::openEditor(VacationAdminScreen *page, int row) {
    pressRowButton(page, row, kVacationEditButton);
    VacationEditDialog *dialog = nullptr;
    // The QTRY macro returns from the enclosing function on failure, which only works in a void
    // function; the lambda gives it one, so openEditor can still return the dialog.
    [&]() {
        QTRY_VERIFY((dialog = topOverlay<VacationEditDialog>()) != nullptr);
    }();
    return dialog;
}

QList<devserver::RecordedRequest> TestVacationAdminScreen::requests(const QByteArray &method,
                                                                    const QString &path) const {
    // Lists the requests the devserver recorded for this method and path, so a test can count
    // loads and read the bodies it sent.
    return test::requestsOf(m_backend->server, method, path);
}

void TestVacationAdminScreen::filtersChipsSearchAndSortThroughItsWidgets() {
    // The clock is fixed at Wednesday 12 March 2025, 10:00, which makes "now" current and open.
    const toolkit::ScopedClock clock(at(2025, 3, 12, 10));
    const QList<VacationRequest> requests{
        vacation(u"newyear"_s, u"a1"_s, at(2024, 12, 31), at(2025, 1, 2), u"NORMAL"_s, u"APPROVED"_s),
        vacation(u"now"_s, u"a2"_s, at(2025, 3, 12), at(2025, 3, 14, 23, 59, 59), u"special"_s, u"new"_s),
        vacation(u"stored"_s, std::nullopt, at(2025, 4, 7), at(2025, 4, 8), u"Urlaub"_s, u"REJECTED"_s),
    };
    auto *page = openPage(new VacationAdminScreen(fixedServices(
        requests, {person(u"a1"_s, u"Lukas"_s, u"Berger"_s), person(u"a2"_s, u"Maria"_s, u"Kühn"_s)})));
    QTRY_VERIFY(!page->isLoading());
    VacationModel *model = page->model();
    // Before any header tap, rows run from the latest start: 7 April, 12 March, 31 December.
    QCOMPARE(rowIds(model), (QStringList{u"stored"_s, u"now"_s, u"newyear"_s}));
    QCOMPARE(model->index(0, kVacationRequesterColumn).data().toString(), u"System"_s);
    QCOMPARE(model->index(1, kVacationPeriodColumn).data().toString(), u"12.03.25 - 14.03.25"_s);
    // Wednesday 12 to Friday 14 March gives 3 working days.
    QCOMPARE(model->index(1, kVacationDaysColumn).data().toString(), u"3"_s);
    QCOMPARE(model->index(0, kVacationTypeColumn).data().toString(), u"Urlaub"_s);
    QCOMPARE(model->index(1, kVacationStatusColumn).data().toString(), u"Eingereicht"_s);
    QCOMPARE(model->index(1, kVacationStatusColumn).data(roles::Accent).value<QColor>(),
             QColor(0xFF, 0x98, 0x00));
    QCOMPARE(cardValue(page->statsHeader(), 0), u"3"_s);
    QCOMPARE(cardValue(page->statsHeader(), 1), u"8"_s); // 3 + 3 + 2
    // Only "now" is both current and open, so both counts are 1.
    QCOMPARE(cardValue(page->statsHeader(), 2), u"1"_s);
    QCOMPARE(cardValue(page->statsHeader(), 3), u"1"_s);
    QCOMPARE(page->filterPanel()->years(), (QStringList{u"2025"_s, u"2024"_s}));
    // The card of the scrolling body: 0.55 of its height, within 280..520 px.
    const int bodyHeight = page->body()->viewport()->height();
    // Example: with a 700 px viewport the card is 385 px; with 400 px it is clamped up to 280 px.
    QCOMPARE(page->tableCard()->height(), int(std::clamp(0.55 * bodyHeight, 280.0, 520.0)));

    // Chips in order: statuses, types (labelled; the unknown type by its
    // upper-cased value), "Aktuell", "Offen".
    QStringList labels;
    for (const toolkit::Chip *chip : page->chips())
        labels.append(chip->text());
    QCOMPARE(labels, (QStringList{u"Genehmigt"_s, u"Eingereicht"_s, u"Abgelehnt"_s, u"Erholungsurlaub"_s,
                                  u"Sonderurlaub"_s, u"URLAUB"_s, u"Aktuell"_s, u"Offen"_s}));
    // Chip 1 is "Eingereicht", which covers the lower-case "new" status; a second click deselects
    // it and all three rows return.
    toolkit::Chip *newChip = page->chips().at(1);
    QTest::mouseClick(newChip, Qt::LeftButton);
    QCOMPARE(rowIds(model), QStringList{u"now"_s});
    QVERIFY(newChip->isSelected());
    QCOMPARE(cardValue(page->statsHeader(), 0), u"1"_s);
    // The year chips stay the same while filtered, because they come from all rows.
    QCOMPARE(page->filterPanel()->years(), (QStringList{u"2025"_s, u"2024"_s})); // chips come from all
    QTest::mouseClick(page->chips().at(1), Qt::LeftButton);
    QCOMPARE(model->rowCount(), 3);
    // Chip 6 is "Aktuell"; clicking it a second time turns it off again.
    QTest::mouseClick(page->chips().at(6), Qt::LeftButton); // "Aktuell"
    QCOMPARE(rowIds(model), QStringList{u"now"_s});
    QTest::mouseClick(page->chips().at(6), Qt::LeftButton);

    // The year chip of 2024 lists the request across New Year.
    QTest::mouseClick(page->filterPanel()->yearChips().last(), Qt::LeftButton);
    QCOMPARE(rowIds(model), QStringList{u"newyear"_s});
    QTest::mouseClick(page->filterPanel()->yearChips().first(), Qt::LeftButton);
    QCOMPARE(rowIds(model), (QStringList{u"stored"_s, u"now"_s, u"newyear"_s}));
    QTest::mouseClick(page->filterPanel()->yearChips().first(), Qt::LeftButton);

    // The search finds a start date in the table's form and the requester.
    QLineEdit *search = page->filterPanel()->searchField();
    // Each typed character filters at once; the working-days card then holds only now's 3 days.
    QTest::keyClicks(search, u"12.03.25"_s);
    QCOMPARE(rowIds(model), QStringList{u"now"_s});
    QCOMPARE(cardValue(page->statsHeader(), 1), u"3"_s);
    search->clear();
    // The requester is searched by first name and in any case.
    QTest::keyClicks(search, u"MARIA"_s);
    QCOMPARE(rowIds(model), QStringList{u"now"_s});
    search->clear();

    // "Typ" sorts by the label: Erholungsurlaub, Sonderurlaub, Urlaub.
    AdminHeaderView *header = page->table()->header();
    // The column is scrolled into view first, then the click lands 8 px inside the section's left
    // edge, halfway down the header.
    const auto tapHeader = [header, page](int column) {
        page->table()->scrollTo(page->model()->index(0, column));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 8, header->height() / 2));
    };
    tapHeader(kVacationTypeColumn);
    // The first tap on a column sorts it ascending.
    QCOMPARE(page->state()->sort(), (SortState{kVacationTypeColumn, true}));
    QCOMPARE(rowIds(model), (QStringList{u"newyear"_s, u"now"_s, u"stored"_s}));
    tapHeader(kVacationStatusColumn); // Abgelehnt, Eingereicht, Genehmigt
    QCOMPARE(rowIds(model), (QStringList{u"stored"_s, u"now"_s, u"newyear"_s}));
    // A second tap on the same column flips it to descending, and the header shows the same state
    // as the page.
    tapHeader(kVacationStatusColumn);
    QCOMPARE(rowIds(model), (QStringList{u"newyear"_s, u"now"_s, u"stored"_s}));
    QCOMPARE(header->sortState(), (SortState{kVacationStatusColumn, false}));
    // The actions column cannot be sorted, so tapping it leaves the previous sort in place.
    tapHeader(kVacationActionsColumn);
    QCOMPARE(page->state()->sort(), (SortState{kVacationStatusColumn, false}));
}

void TestVacationAdminScreen::failedLoadKeepsTheListAndSaysSo() {
    VacationAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    const QStringList before = rowIds(page->model());
    QVERIFY(!before.isEmpty());
    // The list endpoint now fails with status 500. The two warnings are declared beforehand so the
    // test does not fail on them, and they must appear in this order.
    m_backend->server.answerWith(u"/holiday/admin"_s, 500, R"({"message":"kaputt"})");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Fehler Urlaub-Admin: .*500"_s));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Fehler beim Laden der Urlaubsdaten: "_s));
    page->refreshButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_snackBars.isEmpty(), kWait);
    QVERIFY2(m_snackBars.first().startsWith(u"Fehler beim Laden der Urlaubsdaten: "_s),
             qPrintable(m_snackBars.first()));
    // The error snack bar stays for 4000 ms.
    QCOMPARE(m_window->navigator()->snackBars()->current()->durationMs(), 4000);
    QTRY_VERIFY(!page->isLoading());
    // A failed reload keeps the rows loaded before it.
    QCOMPARE(rowIds(page->model()), before);
}

void TestVacationAdminScreen::detailsShowTheRequest() {
    auto *page = openPage(new VacationAdminScreen(fixedServices(
        {vacation(u"v"_s, u"a1"_s, at(2025, 3, 3), at(2025, 3, 7, 23, 59, 59), u"UNPAID"_s, u"approved"_s)},
        {person(u"a1"_s, u"Lukas"_s, u"Berger"_s)})));
    QTRY_VERIFY(!page->isLoading());
    // The details dialog opens as an overlay; its rows appear once it has built them, hence the
    // second wait.
    pressRowButton(page, 0, kVacationDetailsButton);
    QWidget *dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->navigator()->overlays()->top()) != nullptr);
    QTRY_VERIFY(!dialog->findChildren<DetailRow *>().isEmpty());
    QStringList lines;
    for (const DetailRow *row : dialog->findChildren<DetailRow *>())
        lines.append(row->labelLabel()->text() + u": "_s + row->valueLabel()->text());
    // The five detail rows appear in this order, and the period uses full dates with an en dash.
    QCOMPARE(lines, (QStringList{u"Techniker: Lukas Berger"_s, u"Zeitraum: 03.03.2025 – 07.03.2025"_s,
                                 u"Tage: 5"_s, u"Typ: Unbezahlter Urlaub"_s, u"Status: Genehmigt"_s}));
    QVERIFY(dialog->findChild<QWidget *>(u"detailStatusDot"_s));
}

void TestVacationAdminScreen::editDialogOpensWithTheRequestsValues_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("typeLabel");
    QTest::addColumn<QString>("statusLabel");
    // Stored values of any case and the record's own "Urlaub" map onto the dialog's labels; the
    // unknown status "x" shows as "In Prüfung".
    QTest::newRow("record default type, lower-case approved")
        << u"Urlaub"_s << u"approved"_s << u"Erholungsurlaub"_s << u"Genehmigt"_s;
    QTest::newRow("unpaid, new") << u"unpaid"_s << u"NEW"_s << u"Unbezahlter Urlaub"_s << u"Eingereicht"_s;
    QTest::newRow("unknown status") << u"SPECIAL"_s << u"x"_s << u"Sonderurlaub"_s << u"In Prüfung"_s;
}

void TestVacationAdminScreen::editDialogOpensWithTheRequestsValues() {
    QFETCH(QString, type);
    QFETCH(QString, status);
    QFETCH(QString, typeLabel);
    QFETCH(QString, statusLabel);
    auto *page = openPage(new VacationAdminScreen(
        fixedServices({vacation(u"v"_s, u"a1"_s, at(2025, 3, 3), at(2025, 3, 7), type, status)},
                      {person(u"a1"_s, u"Lukas"_s, u"Berger"_s)})));
    QTRY_VERIFY(!page->isLoading());
    VacationEditDialog *dialog = openEditor(page, 0);
    QCOMPARE(dialog->titleLabel()->text(), u"Antrag bearbeiten"_s);
    QCOMPARE(dialog->findChild<QLabel *>(u"technicianName"_s)->text(), u"Lukas Berger"_s);
    QCOMPARE(dialog->periodBox()->text(), u"03.03.2025 - 07.03.2025"_s);
    QCOMPARE(dialog->typeField()->currentText(), typeLabel);
    QCOMPARE(dialog->statusField()->currentText(), statusLabel);
    QStringList types;
    for (int i = 0; i < dialog->typeField()->count(); ++i)
        types.append(dialog->typeField()->itemText(i));
    // The choices are the same fixed three types and four statuses, whatever values the request
    // holds.
    QCOMPARE(types, (QStringList{u"Erholungsurlaub"_s, u"Sonderurlaub"_s, u"Unbezahlter Urlaub"_s}));
    QStringList statuses;
    for (int i = 0; i < dialog->statusField()->count(); ++i)
        statuses.append(dialog->statusField()->itemText(i));
    QCOMPARE(statuses, (QStringList{u"Eingereicht"_s, u"In Prüfung"_s, u"Genehmigt"_s, u"Abgelehnt"_s}));
}

void TestVacationAdminScreen::savedEditSendsItsBodyAndReloads() {
    // Fixed clock at 20 February 2025, 12:00, so the dates picked in March are plain future days.
    const toolkit::ScopedClock clock(at(2025, 2, 20, 12));
    VacationAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    QVERIFY(page->model()->rowCount() > 0);
    const VacationRequest request = page->model()->recordAt(0);
    const QString path = u"/holiday/admin/"_s + request.id;
    // The count of list loads before the edit, so a later reload can be detected by a larger
    // count.
    const qsizetype loadsBefore = requests("GET", u"/holiday/admin"_s).size();

    // Saved without a change: the stored period, type and status go out.
    VacationEditDialog *dialog = openEditor(page, 0);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(requests("POST", path).size(), 1, kWait);
    QByteArray body = requests("POST", path).last().body;
    // The body holds exactly these four keys in this order, with times in milliseconds since the
    // epoch and status and type upper-cased.
    QCOMPARE(bodyKeys(body), (QStringList{u"status"_s, u"type"_s, u"start"_s, u"end"_s}));
    QJsonObject sent = QJsonDocument::fromJson(body).object();
    QCOMPARE(sent.value(u"start"_s).toInteger(), request.start.toMSecsSinceEpoch());
    QCOMPARE(sent.value(u"end"_s).toInteger(), request.end.toMSecsSinceEpoch());
    QCOMPARE(sent.value(u"status"_s).toString(), request.status.toUpper());
    QCOMPARE(sent.value(u"type"_s).toString(), request.type.toUpper());
    // Closed with true, the page loads again.
    QTRY_VERIFY_WITH_TIMEOUT(requests("GET", u"/holiday/admin"_s).size() > loadsBefore, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    QVERIFY(!topOverlay<VacationEditDialog>());

    // Picked 3 to 5 March, UNPAID and APPROVED: both ends at 00:00 local.
    const int row = int(rowIds(page->model()).indexOf(request.id));
    dialog = openEditor(page, row);
    QTest::mouseClick(dialog->periodBox(), Qt::LeftButton);
    toolkit::DatePickerDialog *picker = nullptr;
    QTRY_VERIFY((picker = toolkit::DatePickerDialog::open(page)) != nullptr);
    // The first activated day sets the start and the second sets the end of the range.
    picker->activateDay(QDate(2025, 3, 3));
    picker->activateDay(QDate(2025, 3, 5));
    picker->confirm();
    QTRY_COMPARE(dialog->periodBox()->text(), u"03.03.2025 - 05.03.2025"_s);
    dialog->typeField()->setCurrentIndex(dialog->typeField()->findData(u"UNPAID"_s));
    dialog->statusField()->setCurrentIndex(dialog->statusField()->findData(u"APPROVED"_s));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(requests("POST", path).size(), 2, kWait);
    body = requests("POST", path).last().body;
    sent = QJsonDocument::fromJson(body).object();
    // Both ends are sent as local midnight, so 3 to 5 March, Monday to Wednesday, shows 3 working
    // days after the reload.
    QCOMPARE(sent.value(u"start"_s).toInteger(), at(2025, 3, 3).toMSecsSinceEpoch());
    QCOMPARE(sent.value(u"end"_s).toInteger(), at(2025, 3, 5).toMSecsSinceEpoch());
    QCOMPARE(sent.value(u"type"_s).toString(), u"UNPAID"_s);
    QCOMPARE(sent.value(u"status"_s).toString(), u"APPROVED"_s);
    // The reloaded list shows the saved request.
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading() && !topOverlay<VacationEditDialog>(), kWait);
    const QStringList ids = rowIds(page->model());
    const int saved = int(ids.indexOf(request.id));
    QCOMPARE(page->model()->index(saved, kVacationTypeColumn).data().toString(), u"Unbezahlter Urlaub"_s);
    QCOMPARE(page->model()->index(saved, kVacationDaysColumn).data().toString(), u"3"_s);
}

void TestVacationAdminScreen::failedSaveKeepsTheDialogOpen() {
    VacationAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    const VacationRequest request = page->model()->recordAt(0);
    const qsizetype loadsBefore = requests("GET", u"/holiday/admin"_s).size();
    // Only the save path of this request fails, with status 500; loading the list still works.
    m_backend->server.answerWith(u"/holiday/admin/"_s + request.id, 500, R"({"message":"kaputt"})");
    VacationEditDialog *dialog = openEditor(page, 0);
    dialog->statusField()->setCurrentIndex(dialog->statusField()->findData(u"REJECTED"_s));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_snackBars.isEmpty(), kWait);
    QVERIFY2(m_snackBars.last().startsWith(u"Fehler: "_s), qPrintable(m_snackBars.last()));
    QCOMPARE(m_window->navigator()->snackBars()->current()->options().durationMs, 4000);
    // After the failure the dialog is no longer busy, its save button is back, it is still the top
    // overlay, and it keeps the chosen status so the user can try again.
    QVERIFY(!dialog->isBusy());
    QVERIFY(dialog->saveButton()->isVisible());
    QCOMPARE(topOverlay<VacationEditDialog>(), dialog);
    QCOMPARE(dialog->statusField()->currentData().toString(), u"REJECTED"_s);
    // Waits briefly so that any reload a failed save might trigger would have started before the
    // load count is checked.
    QTest::qWait(100);
    QCOMPARE(requests("GET", u"/holiday/admin"_s).size(), loadsBefore);
}

// Unlike the rules test, this one needs a full application because it creates widgets.
QTEST_MAIN(TestVacationAdminScreen)
#include "tst_vacation_admin_screen.moc"
