// The service management page and its status dialog through their widgets,
// against the devserver.

#include "app/core/platform/platform.h"
#include "app/operations/services/service_admin_screen.h"
#include "app/operations/services/service_admin_state.h"
#include "app/operations/services/service_filter_bar.h"
#include "app/operations/services/service_status_dialog.h"
#include "app/operations/services/technician_list_model.h"
#include "app/operations/services/technician_list_view.h"
#include "devserver/dev_data.h"
#include "devserver/sample_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/chip.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::services;
using namespace Qt::StringLiterals;
using test::await;

namespace {
// Upper bound in milliseconds for waiting on loads and on server answers.
constexpr int kWait = 10000;
// The devserver sample entry that the dialog tests open; kEntryPath is its admin endpoint, where
// status saves are posted.
const QString kEntryId = QString::fromLatin1(devserver::sample::kServiceTodayId);
const QString kEntryPath = u"/services/admin/"_s + kEntryId;
} // namespace

class TstServiceAdminScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void pageShowsTheMonthByTechnician();
    void filtersThroughTheBar();
    void unchangedStatusSendsNothing();
    void changedStatusSendsOnePostThenReloads();
    void newStatusIsSavedAsShown();
    void failedSaveKeepsTheDialogOpen();
    void savingBlocksEveryClose();
    void taskChipCopiesOnlyTheId();

private:
    ServiceAdminScreen *openPage();
    ServiceStatusDialog *openDialogFor(ServiceAdminScreen *page, const QString &entryId);
    ServiceStatusDialog *topDialog() const;
    int requests(const QByteArray &method, const QString &path) const;
    void setStatus(const QString &entryId, const QString &status);

    std::unique_ptr<test::ApiBackend> m_backend;
    std::unique_ptr<test::ShellWindow> m_window;
    QStringList m_snackBars;
};

void TstServiceAdminScreen::init() {
    // Each test gets a fresh backend and window: the app side of the hub is installed as the
    // platform and the company admin is signed in before the shell is built.
    m_backend = std::make_unique<test::ApiBackend>();
    Platform::install(m_backend->hub.appSide());
    m_backend->signInAs(QString::fromLatin1(devserver::seed::kCompanyAdminId));
    m_window = std::make_unique<test::ShellWindow>(QSize(1280, 900), m_backend->api);
    m_snackBars.clear();
    // Records the text of every snack bar shown, so tests can assert on errors and copy notices.
    connect(m_window->navigator()->snackBars(), &toolkit::SnackBarHost::snackBarShown, this,
            [this](toolkit::SnackBar *bar) { m_snackBars.append(bar->text()); });
}

void TstServiceAdminScreen::cleanup() {
    // Tears down in the reverse order of init: the window built on the backend's api goes first,
    // then the platform, then the backend.
    m_window.reset();
    Platform::install(nullptr);
    m_backend.reset();
}

ServiceAdminScreen *TstServiceAdminScreen::openPage() {
    auto *page = new ServiceAdminScreen(m_backend->api);
    // Every reset and expansion of the list keeps the model's contract.
    new QAbstractItemModelTester(page->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 page->model());
    m_window->show(page);
    QElapsedTimer waited;
    waited.start();
    // Polls every 10 ms until loading ends or kWait passes; a timeout does not fail here, so
    // callers check isLoading themselves.
    while (page->state()->isLoading() && waited.elapsed() < kWait)
        QTest::qWait(10);
    test::settle();
    return page;
}

void TstServiceAdminScreen::setStatus(const QString &entryId, const QString &status) {
    // Edits the devserver's data directly; it must run before openPage so the first load already
    // carries the status.
    m_backend->server.data().business().serviceById(entryId)->status = status;
}

ServiceStatusDialog *TstServiceAdminScreen::topDialog() const {
    toolkit::ModalOverlay *overlay = m_window->navigator()->overlays()->top();
    // Null when no overlay is open or the top overlay holds something other than a status dialog.
    return overlay ? qobject_cast<ServiceStatusDialog *>(overlay->content()) : nullptr;
}

ServiceStatusDialog *TstServiceAdminScreen::openDialogFor(ServiceAdminScreen *page, const QString &entryId) {
    for (const ServiceEntry &entry : page->state()->entries()) {
        if (entry.id == entryId) {
            // The task handle is not awaited; the dialog is picked up from the overlay stack after
            // settling. If no loaded entry has entryId, nothing is started.
            QCoro::Task<> shown = page->showServiceStatusDialog(entry);
            break;
        }
    }
    test::settle();
    return topDialog();
}

int TstServiceAdminScreen::requests(const QByteArray &method, const QString &path) const {
    int count = 0;
    for (const devserver::RecordedRequest &r : m_backend->server.requestsTo(path))
        count += r.method == method;
    return count;
}

void TstServiceAdminScreen::pageShowsTheMonthByTechnician() {
    ServiceAdminScreen *page = openPage();
    QVERIFY(!page->state()->isLoading());
    const ServiceAdminState *state = page->state();
    QVERIFY(!state->entries().isEmpty());
    QVERIFY(m_snackBars.isEmpty());
    // Only the current month, and every one of its entries in some group.
    const QDate today = QDate::currentDate();
    qsizetype inMonth = 0;
    for (const ServiceEntry &entry : state->entries()) {
        // The month is judged by each entry's local creation date, matching the page's default of
        // the current month.
        const QDate day = entry.created.localDate();
        inMonth += day.year() == today.year() && day.month() == today.month();
    }
    QCOMPARE(state->filtered().size(), inMonth);
    qsizetype grouped = 0;
    for (const TechnicianServiceGroup &group : state->groups())
        grouped += group.entries.size();
    QCOMPARE(grouped, inMonth);
    // Collapsed at first: one row per group; expanding adds the group's entries.
    TechnicianListModel *model = page->model();
    QCOMPARE(model->rowCount(), int(state->groups().size()));
    // A click inside the first collapsed row, 40 by 30 pixels from its corner, expands that group.
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                      page->list()->visualRect(model->index(0)).topLeft() + QPoint(40, 30));
    QCOMPARE(model->rowCount(), int(state->groups().size() + state->groups().first().entries.size()));
    // Twelve month choices, and index 0 is the current month, since the choices run newest first.
    QCOMPARE(page->filterBar()->monthBox()->count(), 12);
    QCOMPARE(page->filterBar()->monthBox()->currentIndex(), 0);
}

void TstServiceAdminScreen::filtersThroughTheBar() {
    ServiceAdminScreen *page = openPage();
    ServiceFilterBar *bar = page->filterBar();
    const qsizetype all = page->state()->filtered().size();

    // The selected chip clears the filter; the chip shows its state.
    toolkit::Chip *approved = bar->statusChips().at(1);
    QCOMPARE(approved->text(), u"Genehmigt"_s);
    QTest::mouseClick(approved, Qt::LeftButton);
    QCOMPARE(page->state()->filters().status, std::optional(u"APPROVED"_s));
    QVERIFY(approved->isSelected());
    for (const ServiceEntry &entry : page->state()->filtered())
        QCOMPARE(entry.status.toUpper(), u"APPROVED"_s);
    QTest::mouseClick(approved, Qt::LeftButton);
    QVERIFY(!approved->isSelected());
    QCOMPARE(page->state()->filtered().size(), all);

    // A search that finds nothing shows the empty state; its button resets
    // every filter and the field.
    QTest::keyClicks(bar->searchField(), u"kein treffer"_s);
    QCOMPARE(page->state()->filters().search, u"kein treffer"_s);
    QTRY_VERIFY(page->emptyState()->isVisible());
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user choice
    // would.
    bar->monthBox()->setCurrentIndex(2);
    Q_EMIT bar->monthBox()->activated(2);
    QCOMPARE(page->state()->monthStart(), page->state()->monthChoices().at(2));
    // Reset must undo the search, the month and the empty state together.
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    QCOMPARE(bar->searchField()->text(), QString());
    QCOMPARE(bar->monthBox()->currentIndex(), 0);
    QCOMPARE(page->state()->filtered().size(), all);
    QVERIFY(!page->emptyState()->isVisible());
}

void TstServiceAdminScreen::unchangedStatusSendsNothing() {
    setStatus(kEntryId, u"pending"_s);
    ServiceAdminScreen *page = openPage();
    ServiceStatusDialog *dialog = openDialogFor(page, kEntryId);
    QVERIFY(dialog);
    // A stored "pending" shows under PENDING's label.
    QCOMPARE(dialog->statusBox()->currentText(), u"In Prüfung"_s);
    const int loads = requests("GET", u"/services/admin"_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!topDialog());
    test::settle();
    // Saving with no change closes the dialog without a POST or a reload.
    QCOMPARE(requests("POST", kEntryPath), 0);
    QCOMPARE(requests("GET", u"/services/admin"_s), loads);
}

void TstServiceAdminScreen::changedStatusSendsOnePostThenReloads() {
    ServiceAdminScreen *page = openPage();
    ServiceStatusDialog *dialog = openDialogFor(page, kEntryId);
    QVERIFY(dialog);
    const int loads = requests("GET", u"/services/admin"_s);
    dialog->statusBox()->setCurrentIndex(dialog->statusBox()->findText(u"Genehmigt"_s));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!topDialog(), kWait);
    const QList<devserver::RecordedRequest> posts = m_backend->server.requestsTo(kEntryPath);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().method, QByteArray("POST"));
    // The body carries only the new status key.
    QCOMPARE(QJsonDocument::fromJson(posts.first().body).object(),
             (QJsonObject{{u"status"_s, u"APPROVED"_s}}));
    // Then the page reloads and shows the new status.
    QTRY_COMPARE_WITH_TIMEOUT(requests("GET", u"/services/admin"_s), loads + 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!page->state()->isLoading(), kWait);
    bool found = false;
    for (const ServiceEntry &entry : page->state()->entries()) {
        if (entry.id == kEntryId)
            found = entry.status == u"APPROVED"_s;
    }
    QVERIFY(found);
    QVERIFY(m_snackBars.isEmpty());
}

void TstServiceAdminScreen::newStatusIsSavedAsShown() {
    setStatus(kEntryId, u"NEW"_s);
    ServiceAdminScreen *page = openPage();
    ServiceStatusDialog *dialog = openDialogFor(page, kEntryId);
    QVERIFY(dialog);
    QCOMPARE(dialog->statusBox()->currentText(), u"In Prüfung"_s);
    // A stored NEW is shown as PENDING, and saving sends that, because it differs from the stored
    // status.
    QCOMPARE(dialog->selected(), u"PENDING"_s);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!topDialog(), kWait);
    const QList<devserver::RecordedRequest> posts = m_backend->server.requestsTo(kEntryPath);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(posts.first().body).object().value(u"status"_s).toString(),
             u"PENDING"_s);
}

void TstServiceAdminScreen::failedSaveKeepsTheDialogOpen() {
    ServiceAdminScreen *page = openPage();
    // Set before the dialog opens, so the save's POST is answered with a 500.
    m_backend->server.answerWith(kEntryPath, 500, R"({"message":"kaputt"})");
    ServiceStatusDialog *dialog = openDialogFor(page, kEntryId);
    QVERIFY(dialog);
    const int loads = requests("GET", u"/services/admin"_s);
    dialog->statusBox()->setCurrentIndex(dialog->statusBox()->findText(u"Abgelehnt"_s));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_snackBars.size(), 1, kWait);
    QVERIFY2(m_snackBars.first().startsWith(u"Fehler beim Speichern: "_s), qPrintable(m_snackBars.first()));
    // The error snack bar stays up for 4000 ms.
    QCOMPARE(m_window->navigator()->snackBars()->current()->durationMs(), 4000);
    QCOMPARE(topDialog(), dialog);
    // After the failure the dialog keeps the chosen status, re-enables both buttons and restores
    // the save label; there is one POST and no reload.
    QCOMPARE(dialog->statusBox()->currentText(), u"Abgelehnt"_s);
    QVERIFY(dialog->saveButton()->isEnabled());
    QVERIFY(dialog->cancelButton()->isEnabled());
    QCOMPARE(dialog->saveButton()->text(), u"Speichern"_s);
    QCOMPARE(requests("POST", kEntryPath), 1);
    QCOMPARE(requests("GET", u"/services/admin"_s), loads);
    // Closable again after the failure.
    QTest::keyClick(m_window->navigator()->overlays()->top(), Qt::Key_Escape);
    QTRY_VERIFY(!topDialog());
}

void TstServiceAdminScreen::savingBlocksEveryClose() {
    ServiceAdminScreen *page = openPage();
    // The entry's POST is held by the devserver until it is released.
    m_backend->server.holdRequests(kEntryPath);
    ServiceStatusDialog *dialog = openDialogFor(page, kEntryId);
    QVERIFY(dialog);
    dialog->statusBox()->setCurrentIndex(dialog->statusBox()->findText(u"Genehmigt"_s));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Saving starts as soon as the button is clicked; heldRequestCount then shows the request has
    // reached the server.
    QVERIFY(dialog->isSaving());
    QTRY_COMPARE_WITH_TIMEOUT(m_backend->server.heldRequestCount(), 1, kWait);
    QVERIFY(dialog->waitLabel()->isVisible());
    QCOMPARE(dialog->waitLabel()->text(), u"Bitte warten..."_s);
    QVERIFY(!dialog->saveButton()->isEnabled());
    QVERIFY(!dialog->cancelButton()->isEnabled());
    QVERIFY(!dialog->statusBox()->isEnabled());

    toolkit::ModalOverlay *overlay = m_window->navigator()->overlays()->top();
    // Escape, a click near the overlay's corner and the cancel button are all tried while saving,
    // and none may close the dialog.
    QTest::keyClick(overlay, Qt::Key_Escape);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    test::settle();
    QCOMPARE(topDialog(), dialog);

    // The held request fails when released: the dialog is back, open.
    m_backend->server.clearFaults();
    // The 500 is set before the release so the held request is answered with it.
    m_backend->server.answerWith(kEntryPath, 500);
    m_backend->server.releaseHeldRequests();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isSaving(), kWait);
    QCOMPARE(topDialog(), dialog);
    // The failed save ends the wait: the label hides and the dialog stays on top.
    QVERIFY(!dialog->waitLabel()->isVisible());
}

void TstServiceAdminScreen::taskChipCopiesOnlyTheId() {
    ServiceAdminScreen *page = openPage();
    TechnicianListView *list = page->list();
    TechnicianListModel *model = page->model();
    // Expanding group 0 makes row 1 its first entry card.
    model->setExpanded(0, true);
    test::settle();
    const QModelIndex entryRow = model->index(1);
    const ServiceEntry entry = model->entryAt(1);
    // Cleared first so the clipboard check proves the copy came from this click.
    QGuiApplication::clipboard()->clear();

    const QRect chip = list->cardDelegate()->taskChipRect(list->visualRect(entryRow), entryRow);
    QVERIFY(!chip.isEmpty());
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, chip.center());
    // Pressing shrinks the chip below full size, and the release copies only the task id.
    QTRY_VERIFY(list->taskChipScale(1) < 1.0);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, chip.center());
    QCOMPARE(QGuiApplication::clipboard()->text(), entry.taskId);
    QCOMPARE(m_snackBars, (QStringList{u"Task "_s + entry.taskId + u" kopiert"_s}));
    // The copy notice is 240 pixels wide.
    QCOMPARE(m_window->navigator()->snackBars()->current()->options().width, 240);
    QVERIFY(!topDialog()); // the chip does not open the dialog
    QTRY_COMPARE(list->taskChipScale(1), 1.0);

    // Elsewhere on the tile the dialog opens, for that entry.
    const QRect tile = list->visualRect(entryRow);
    // A point near the tile's right edge and top, away from the chip, opens the dialog for that
    // entry.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(tile.right() - 60, tile.top() + 14));
    QTRY_VERIFY(topDialog());
    QCOMPARE(topDialog()->entry().id, entry.id);
}

QTEST_MAIN(TstServiceAdminScreen)
#include "tst_service_admin_screen.moc"
