// The upload dialog through its widgets against the devserver and fake file
// choosers: the order of the checks, the choice of the PDF, the three steps
// and a retry after a failed transfer.

#include "app/admin/payslips/payslip_admin_screen.h"
#include "app/admin/payslips/payslip_admin_state.h"
#include "app/admin/payslips/payslip_upload_dialog.h"
#include "app/core/api/api_service.h"
#include "devserver/dev_data.h"
#include "tests/app/admin/payslips/fake_file_choosers.h"
#include "tests/support/await.h"
#include "tests/support/self_service_harness.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/date_picker.h"

#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;
using Answer = quorvel::test::FakeFileChooser::Answer;

namespace {

// Starts with "%PDF", so it passes the PDF check. It is also compared byte for byte with what the
// storage receives.
const QByteArray kPdfBytes = QByteArrayLiteral("%PDF-1.4\n% Lohnabrechnung Januar\n%%EOF\n");

// Collects JSON keys in the order they appear in the raw body, which a QJsonObject would not keep
// because it sorts its keys. Only quoted runs of ASCII letters followed by a colon count, and
// nested keys are included too.
QStringList bodyKeys(const QByteArray &body) {
    QStringList keys;
    static const QRegularExpression key(QStringLiteral(R"re("([A-Za-z]+)"\s*:)re"));
    for (auto it = key.globalMatch(QString::fromUtf8(body)); it.hasNext();)
        keys.append(it.next().captured(1));
    return keys;
}

} // namespace

class TestPayslipUploadDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void checksRunInOrderThroughTheWidgets();
    void pickerFallsBackToThePanel();
    void longFileNameEndsInAnEllipsis();
    void pickedDateIsLocalMidnightAndCancelKeepsIt();
    void uploadsInThreeStepsAndTheListReloads();
    void emptyOrForeignFileIsRefusedBeforeTheRecord_data();
    void emptyOrForeignFileIsRefusedBeforeTheRecord();
    void failedTransferKeepsTheValuesAndARetryMakesNoSecondRecord();

private:
    PayslipAdminScreen *openPage();
    PayslipUploadDialog *openDialog(PayslipAdminScreen *page);
    QLabel *errorLabel(PayslipUploadDialog *dialog, const char *name) const;
    int requests(const QByteArray &method, const QString &path) const;
    QList<devserver::RecordedRequest> requestsTo(const QByteArray &method, const QString &prefix) const;

    // Built fresh in each init and reset in cleanup after the choosers.
    std::unique_ptr<test::SelfServiceHarness> m_h;
    // Registered on the harness hub's native side. The tests set each fake's answer and path and
    // read its call count.
    std::unique_ptr<test::FakeFileChoosers> m_choosers;
    // A member for the whole run, so every test writes into the same temporary directory; each
    // init rewrites Abrechnung.PDF in it.
    QTemporaryDir m_dir;
    // The suffix is upper case, and the upload test still expects the suffix "pdf" to be sent.
    QString m_pdf;
};

void TestPayslipUploadDialog::init() {
    m_h = std::make_unique<test::SelfServiceHarness>(QSize(1280, 900));
    m_h->backend.signInAs(QString::fromLatin1(devserver::seed::kCompanyAdminId));
    test::await(m_h->backend.api.fetchMe());
    // Needs the harness's hub, so it is built after the harness, and cleanup destroys it first.
    m_choosers = std::make_unique<test::FakeFileChoosers>(m_h->backend.hub.nativeSide());
    QVERIFY(m_dir.isValid());
    m_pdf = m_dir.filePath(QStringLiteral("Abrechnung.PDF"));
    QFile file(m_pdf);
    // WriteOnly truncates, so a file left altered by an earlier test is reset to kPdfBytes.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kPdfBytes);
}

void TestPayslipUploadDialog::cleanup() {
    m_choosers.reset(); // before the hub it is registered on
    m_h.reset();
}

PayslipAdminScreen *TestPayslipUploadDialog::openPage() {
    // This constructor takes the API directly, unlike the services-based one used by the screen
    // tests.
    auto *page = new PayslipAdminScreen(m_h->backend.api);
    m_h->window.show(page);
    [&]() {
        QTRY_VERIFY(!page->state()->isLoading());
    }();
    test::settle();
    return page;
}

PayslipUploadDialog *TestPayslipUploadDialog::openDialog(PayslipAdminScreen *page) {
    // From 900 px the create action is the floating button.
    page->createButton()->click();
    // Stays null if no upload dialog reaches the top overlay before the QTRY timeout, so every
    // caller checks it with QVERIFY.
    PayslipUploadDialog *dialog = nullptr;
    [&]() {
        // The assignment inside the condition captures the dialog on the same poll that finds it.
        // The lambda gives QTRY_VERIFY its required void function.
        QTRY_VERIFY(
            m_h->navigator()->overlays()->top() &&
            (dialog = qobject_cast<PayslipUploadDialog *>(m_h->navigator()->overlays()->top()->content())));
    }();
    return dialog;
}

QLabel *TestPayslipUploadDialog::errorLabel(PayslipUploadDialog *dialog, const char *name) const {
    return dialog->findChild<QLabel *>(QString::fromLatin1(name));
}

int TestPayslipUploadDialog::requests(const QByteArray &method, const QString &path) const {
    return m_h->requestCount(method, path);
}

// Matches the method exactly and the path by prefix, in recorded order. A prefix of /payslip/admin
// therefore also catches the /image requests.
QList<devserver::RecordedRequest> TestPayslipUploadDialog::requestsTo(const QByteArray &method,
                                                                      const QString &prefix) const {
    QList<devserver::RecordedRequest> found;
    for (const devserver::RecordedRequest &r : m_h->backend.server.requests()) {
        if (r.method == method && r.path.startsWith(prefix))
            found.append(r);
    }
    return found;
}

void TestPayslipUploadDialog::checksRunInOrderThroughTheWidgets() {
    PayslipUploadDialog *dialog = openDialog(openPage());
    QVERIFY(dialog);
    QLabel *employee = errorLabel(dialog, "payslipEmployeeError");
    QLabel *amount = errorLabel(dialog, "payslipAmountError");
    QLabel *pdf = errorLabel(dialog, "payslipPdfError");
    // Before any input, the amount line shows its hint and the PDF field shows that nothing is
    // chosen.
    QCOMPARE(dialog->amountLine()->text(), QStringLiteral("Bruttofrei, nur Netto"));
    QCOMPARE(dialog->pdfField()->text(), QStringLiteral("Keine Datei gewählt"));
    QVERIFY(!amount->isVisible());

    // With nothing filled in, only the employee error shows. Later checks stay hidden until the
    // earlier ones pass.
    dialog->saveButton()->click();
    QCOMPARE(employee->text(), QStringLiteral("Bitte wählen"));
    QVERIFY(employee->isVisible());
    QVERIFY(!amount->isVisible() && !pdf->isVisible());

    // Once an employee is chosen, the next save moves the error to the amount.
    dialog->employeeField()->setCurrentIndex(0);
    dialog->saveButton()->click();
    QVERIFY(!employee->isVisible());
    QVERIFY(amount->isVisible());
    QCOMPARE(amount->text(), QStringLiteral("Bitte Betrag eingeben"));

    // Typed as the field lets it through; letters never arrive.
    QTest::keyClicks(dialog->amountField(), QStringLiteral("1.234,56x"));
    // The field drops the letter, leaving "1.234,56". This text gets "Bitte Zahl eingeben" while
    // typing, and saving turns it into "Bitte gültigen Betrag eingeben".
    QCOMPARE(dialog->amountField()->text(), QStringLiteral("1.234,56"));
    QCOMPARE(amount->text(), QStringLiteral("Bitte Zahl eingeben"));
    dialog->saveButton()->click();
    QCOMPARE(amount->text(), QStringLiteral("Bitte gültigen Betrag eingeben"));

    dialog->amountField()->clear();
    QTest::keyClicks(dialog->amountField(), QStringLiteral("2650,50"));
    // "2650,50" is accepted, and the line previews it as 2.650,50 with a no-break space and the
    // euro sign.
    QCOMPARE(dialog->amountLine()->text(), QStringLiteral("Wird gespeichert als: 2.650,50\u00A0€"));
    QVERIFY(!amount->isVisible());
    dialog->saveButton()->click();
    // With employee and amount valid, only the missing PDF blocks the save, and no record is
    // posted.
    QVERIFY(pdf->isVisible());
    QCOMPARE(pdf->text(), QStringLiteral("Bitte PDF auswählen"));
    QVERIFY(!employee->isVisible() && !amount->isVisible());
    QCOMPARE(requests("POST", QStringLiteral("/payslip/admin")), 0);
}

void TestPayslipUploadDialog::pickerFallsBackToThePanel() {
    PayslipUploadDialog *dialog = openDialog(openPage());
    QVERIFY(dialog);
    test::FakeFileChooser &picker = m_choosers->picker;
    test::FakeFileChooser &panel = m_choosers->panel;
    QLabel *pdfError = errorLabel(dialog, "payslipPdfError");

    // Both cancelled, nothing chosen before: nothing chosen, and the error says so.
    test::await(dialog->choosePayslipPdf());
    // A cancelled picker goes straight on to the panel, so each fake is asked once. With nothing
    // chosen before, the PDF error appears.
    QCOMPARE(std::pair(picker.calls, panel.calls), std::pair(1, 1));
    QCOMPARE(dialog->pdfField()->text(), QStringLiteral("Keine Datei gewählt"));
    QCOMPARE(pdfError->text(), QStringLiteral("Bitte PDF auswählen"));

    // A cancelled picker opens the panel at once.
    panel.answer = Answer::File;
    panel.path = m_pdf;
    // Goes through the button instead of awaiting, hence the QTRY. The panel's file is shown by
    // its name, and the error hides.
    dialog->pdfButton()->click();
    QTRY_COMPARE(dialog->pdfField()->text(), QStringLiteral("Abrechnung.PDF"));
    QCOMPARE(std::pair(picker.calls, panel.calls), std::pair(2, 2));
    QVERIFY(!pdfError->isVisible());

    // Both cancelled: the earlier choice stays.
    panel.answer = Answer::Cancel;
    // Both cancel again, and the earlier file stays chosen without an error.
    test::await(dialog->choosePayslipPdf());
    QCOMPARE(dialog->pdfField()->text(), QStringLiteral("Abrechnung.PDF"));
    QVERIFY(!pdfError->isVisible());

    // A missing picker and a failing panel: the message, the choice stays.
    picker.answer = Answer::Missing;
    panel.answer = Answer::Fail;
    test::await(dialog->choosePayslipPdf());
    // A missing picker plus a failing panel gives a snack bar but keeps the earlier path.
    QTRY_COMPARE(m_h->snackBars(), QStringList{QStringLiteral("Dateiauswahl ist aktuell nicht verfügbar.")});
    QCOMPARE(dialog->chosenPdf()->path, m_pdf);

    // A file from the picker: the panel is not asked.
    picker.answer = Answer::File;
    picker.path = m_dir.filePath(QStringLiteral("scan.final.pdf"));
    QFile::copy(m_pdf, picker.path);
    // When the picker returns a file, the panel's count must not move. The name with inner dots is
    // kept whole.
    const int panelCalls = panel.calls;
    test::await(dialog->choosePayslipPdf());
    QCOMPARE(dialog->chosenPdf()->name, QStringLiteral("scan.final.pdf"));
    QCOMPARE(panel.calls, panelCalls);
}

// A name too long for its box is shown cut with an ellipsis, as a plain box
// showing the elided name would be; the whole name stays the text and the tooltip.
void TestPayslipUploadDialog::longFileNameEndsInAnEllipsis() {
    PayslipUploadDialog *dialog = openDialog(openPage());
    QVERIFY(dialog);
    const QString name = QStringLiteral(
        "Lohnabrechnung_Januar_2025_Nordwerk_Netzservice_GmbH_Anna_Berg_Personalnummer_4711.pdf");
    const QString path = m_dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kPdfBytes);
    file.close();
    m_choosers->panel.answer = Answer::File;
    m_choosers->panel.path = path;
    test::await(dialog->choosePayslipPdf());
    QLineEdit *field = dialog->pdfField();
    QCOMPARE(field->text(), name);
    QCOMPARE(field->toolTip(), name);
    test::settle();
    const QFontMetrics metrics(field->font());
    // The name has to be wider than the field, or there would be nothing to elide.
    QVERIFY(metrics.horizontalAdvance(name) > field->width());
    const QImage shown = field->grab().toImage();

    // Same parent, object name and geometry, so the same styling applies. A plain read-only line
    // edit shows a long text cut off at its right edge with no ellipsis.
    QLineEdit plain(field->parentWidget());
    plain.setObjectName(field->objectName());
    plain.setReadOnly(true);
    plain.setFocusPolicy(Qt::NoFocus);
    plain.setGeometry(field->geometry());
    plain.show();
    plain.setText(name);
    plain.setCursorPosition(0);
    QVERIFY(plain.grab().toImage() != shown); // not merely cut
    std::optional<QString> match;
    // Tries widths from the field's own width down to half of it, eliding the name to each. It
    // looks for one whose plain rendering matches the field pixel for pixel, and that match must
    // end in U+2026.
    for (int width = field->width(); width > field->width() / 2 && !match; --width) {
        const QString elided = metrics.elidedText(name, Qt::ElideRight, width);
        plain.setText(elided);
        plain.setCursorPosition(0);
        if (plain.grab().toImage() == shown)
            match = elided;
    }
    QVERIFY(match);
    QVERIFY(match->endsWith(QChar(0x2026)));
}

void TestPayslipUploadDialog::pickedDateIsLocalMidnightAndCancelKeepsIt() {
    const QDateTime opened(QDate(2025, 10, 26), QTime(16, 5)); // the day summer time ends
    toolkit::ScopedClock clock(opened);
    PayslipUploadDialog *dialog = openDialog(openPage());
    QVERIFY(dialog);
    // The initial date is the clock's moment, time of day included.
    QCOMPARE(dialog->payslipDate(), opened);

    dialog->dateButton()->click();
    toolkit::DatePickerDialog *picker = nullptr;
    QTRY_VERIFY((picker = toolkit::DatePickerDialog::open(dialog)));
    // The picker runs from 1 January 2000 to one year after the clock's date, and starts on the
    // current date.
    QCOMPARE(picker->firstDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->lastDate(), QDate(2026, 10, 26)); // a year after now
    QCOMPARE(picker->selectedDate(), opened.date());
    // Cancelling leaves the dialog's date exactly as it was.
    picker->cancel();
    QTRY_VERIFY(!toolkit::DatePickerDialog::open(dialog));
    QCOMPARE(dialog->payslipDate(), opened);

    dialog->dateButton()->click();
    QTRY_VERIFY((picker = toolkit::DatePickerDialog::open(dialog)));
    picker->activateDay(QDate(2025, 9, 30));
    picker->confirm();
    // A confirmed day becomes local midnight, even on a day whose offset changes, and is shown as
    // dd.MM.yyyy.
    QTRY_COMPARE(dialog->payslipDate(), QDate(2025, 9, 30).startOfDay());
    QCOMPARE(dialog->dateField()->text(), QStringLiteral("30.09.2025"));
}

void TestPayslipUploadDialog::uploadsInThreeStepsAndTheListReloads() {
    // The dialog's date is the moment it opened, with its time of day.
    const QDateTime opened(QDate(2025, 3, 30), QTime(14, 37, 5, 250));
    // The clock is fixed before the page opens, so the dialog takes this moment down to the
    // millisecond as its date.
    toolkit::ScopedClock clock(opened);
    PayslipAdminScreen *page = openPage();
    const int before = int(m_h->backend.server.data().business().payslips.size());
    PayslipUploadDialog *dialog = openDialog(page);
    QVERIFY(dialog);
    const QString technician = QString::fromLatin1(devserver::seed::kTechnicianId);
    // The employee is found by the item data holding the account id, not by its position.
    const int index = dialog->employeeField()->findData(technician);
    QVERIFY(index >= 0);
    dialog->employeeField()->setCurrentIndex(index);
    QTest::keyClicks(dialog->amountField(), QStringLiteral("2650,50"));
    m_choosers->picker.answer = Answer::File;
    m_choosers->picker.path = m_pdf;
    test::await(dialog->choosePayslipPdf());
    QCOMPARE(dialog->dateField()->text(), QStringLiteral("30.03.2025"));

    dialog->saveButton()->click();
    // After the save the dialog closes and the success snack bar shows. The list was fetched
    // twice: once on open, and once as the reload after upload.
    QTRY_COMPARE(m_h->overlayCount(), 0);
    QTRY_COMPARE(m_h->snackBars(), QStringList{QStringLiteral("Abrechnung wurde hochgeladen")});
    QCOMPARE(requests("GET", QStringLiteral("/payslip/admin")), 2);

    // 1: the record, the amount as text.
    const QList<devserver::RecordedRequest> created = requestsTo("POST", QStringLiteral("/payslip/admin"));
    // The prefix matches both the record POST and the /image POST, in that order.
    QCOMPARE(created.size(), 2); // the record and its upload address
    const QByteArray body = created.at(0).body;
    // Key order as sent. netAmount is a string with a decimal point, so "2650,50" goes out as
    // "2650.50", and date is the open moment in epoch milliseconds.
    QCOMPARE(bodyKeys(body), (QStringList{u"accountId"_s, u"netAmount"_s, u"date"_s}));
    const QJsonObject json = QJsonDocument::fromJson(body).object();
    QCOMPARE(json.value(QStringLiteral("accountId")).toString(), technician);
    QVERIFY(json.value(QStringLiteral("netAmount")).isString());
    QCOMPARE(json.value(QStringLiteral("netAmount")).toString(), QStringLiteral("2650.50"));
    QCOMPARE(qint64(json.value(QStringLiteral("date")).toDouble()), opened.toMSecsSinceEpoch());

    // 2: the upload address for the suffix of the chosen file.
    const devserver::DevPayslip record = m_h->backend.server.data().business().payslips.last();
    QCOMPARE(int(m_h->backend.server.data().business().payslips.size()), before + 1);
    QCOMPARE(created.at(1).path, u"/payslip/admin/" + record.id + u"/image");
    // The upload address is requested for the chosen file's suffix, lower-cased from ".PDF".
    QCOMPARE(QJsonDocument::fromJson(created.at(1).body).object().value(QStringLiteral("suffix")).toString(),
             QStringLiteral("pdf"));

    // 3: the bytes to the storage, as a PDF, without the bearer token.
    const QList<devserver::RecordedRequest> puts = requestsTo("PUT", QStringLiteral("/storage/"));
    QCOMPARE(puts.size(), 1);
    // One PUT, typed as a PDF and carrying no bearer token; its body and the stored object both
    // equal the file's bytes.
    QCOMPARE(puts.first().header("Content-Type"), QByteArrayLiteral("application/pdf"));
    QVERIFY(!puts.first().hasHeader("Authorization"));
    QCOMPARE(puts.first().body, kPdfBytes);
    QCOMPARE(m_h->backend.server.object(record.fileKey)->bytes, kPdfBytes);
    QCOMPARE(record.netAmount, 2650.5);
    // The reloaded list holds it.
    QVERIFY(std::any_of(page->state()->payslips().cbegin(), page->state()->payslips().cend(),
                        [&record](const Payslip &p) { return p.id == record.id; }));
}

void TestPayslipUploadDialog::emptyOrForeignFileIsRefusedBeforeTheRecord_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("empty") << QStringLiteral("leer.pdf") << QByteArray()
                           << QStringLiteral("Die gewählte Datei ist leer.");
    // The row name says what the bytes stand for. Only the refusal text is checked here.
    QTest::newRow("a program renamed")
        << QStringLiteral("setup.pdf") << QByteArrayLiteral("MZ\x90\x00\x03\x00\x00\x00\x04")
        << QStringLiteral("Die gewählte Datei ist keine PDF-Datei.");
}

void TestPayslipUploadDialog::emptyOrForeignFileIsRefusedBeforeTheRecord() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // Truncate plus a size check, so the file holds exactly these bytes; for the empty row it
    // holds zero bytes.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    PayslipAdminScreen *page = openPage();
    const int before = int(m_h->backend.server.data().business().payslips.size());
    PayslipUploadDialog *dialog = openDialog(page);
    QVERIFY(dialog);
    dialog->employeeField()->setCurrentIndex(0);
    QTest::keyClicks(dialog->amountField(), QStringLiteral("100"));
    m_choosers->picker.answer = Answer::File;
    m_choosers->picker.path = path;
    test::await(dialog->choosePayslipPdf());
    // Choosing the file succeeds, because content is checked only on save.
    QCOMPARE(dialog->pdfField()->text(), name);

    dialog->saveButton()->click();
    QLabel *pdfError = errorLabel(dialog, "payslipPdfError");
    QTRY_VERIFY(pdfError->isVisible());
    QCOMPARE(pdfError->text(), refusal);
    // The refusal shows on the PDF error while the dialog stays open and editable. There is no
    // created id, no POST, no PUT, no new payslip and no snack bar.
    QVERIFY(!dialog->isBusy());
    QVERIFY(dialog->saveButton()->isEnabled() && dialog->employeeField()->isEnabled());
    QVERIFY(!dialog->createdId());
    QCOMPARE(m_h->overlayCount(), 1);
    QTest::qWait(50); // only shows that nothing follows
    QCOMPARE(requestsTo("POST", QStringLiteral("/payslip/admin")).size(), 0);
    QCOMPARE(requestsTo("PUT", QStringLiteral("/storage/")).size(), 0);
    QCOMPARE(int(m_h->backend.server.data().business().payslips.size()), before);
    QVERIFY(m_h->snackBars().isEmpty());

    // The same file, now a PDF, goes out, and the error goes with the save.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The same path is rewritten with PDF bytes without choosing it again. The save then sends
    // these new bytes, so the content is read when saving.
    file.write(kPdfBytes);
    file.close();
    dialog->saveButton()->click();
    // The error hides as soon as the save is clicked, before any reply.
    QVERIFY(!pdfError->isVisible());
    QTRY_COMPARE(m_h->overlayCount(), 0);
    QCOMPARE(requests("POST", QStringLiteral("/payslip/admin")), 1);
    QCOMPARE(requestsTo("PUT", QStringLiteral("/storage/")).first().body, kPdfBytes);
}

void TestPayslipUploadDialog::failedTransferKeepsTheValuesAndARetryMakesNoSecondRecord() {
    PayslipAdminScreen *page = openPage();
    const int before = int(m_h->backend.server.data().business().payslips.size());
    PayslipUploadDialog *dialog = openDialog(page);
    QVERIFY(dialog);
    dialog->employeeField()->setCurrentIndex(0);
    QTest::keyClicks(dialog->amountField(), QStringLiteral("007"));
    m_choosers->picker.answer = Answer::File;
    m_choosers->picker.path = m_pdf;
    test::await(dialog->choosePayslipPdf());

    // The storage refuses the first transfer.
    devserver::DevServer &server = m_h->backend.server;
    QString signedQuery;
    // Refuses only the first PUT, since signedQuery is empty only until then. That request gets a
    // 500 and its query is kept. The connection is stored so the retry can run without it.
    const QMetaObject::Connection refuse =
        connect(&server, &devserver::DevServer::requestReceived, this,
                [&server, &signedQuery](const devserver::RecordedRequest &r) {
                    if (r.method == "PUT" && signedQuery.isEmpty()) {
                        signedQuery = r.query;
                        server.answerWith(r.path, 500, QByteArrayLiteral("storage down"));
                    }
                });
    dialog->saveButton()->click();
    // Right after the click the dialog is busy, with save and amount disabled until the failure
    // arrives.
    QVERIFY(dialog->isBusy());
    QVERIFY(!dialog->saveButton()->isEnabled() && !dialog->amountField()->isEnabled());
    QTRY_COMPARE(m_h->snackBars().size(), 1);
    QTRY_VERIFY(!dialog->isBusy());
    const QString shown = m_h->snackBars().first();
    QVERIFY2(shown.startsWith(QStringLiteral("Upload fehlgeschlagen: ")), qPrintable(shown));
    QVERIFY(!signedQuery.isEmpty());
    // The upload error must not reveal the signed query or any "?".
    QVERIFY2(!shown.contains(signedQuery) && !shown.contains(u'?'), qPrintable(shown));

    // Still open with every value; the record exists and its values are locked.
    QCOMPARE(m_h->overlayCount(), 1);
    QCOMPARE(dialog->employeeField()->currentIndex(), 0);
    QCOMPARE(dialog->amountField()->text(), QStringLiteral("007"));
    QCOMPARE(dialog->pdfField()->text(), QStringLiteral("Abrechnung.PDF"));
    // The record now exists, so employee, amount and date are locked and a note shows. Only the
    // file and save stay usable, for the retry.
    QVERIFY(dialog->createdId());
    QVERIFY(dialog->lockNote()->isVisible());
    QVERIFY(!dialog->employeeField()->isEnabled());
    QVERIFY(!dialog->amountField()->isEnabled());
    QVERIFY(!dialog->dateButton()->isEnabled());
    QVERIFY(dialog->pdfButton()->isEnabled() && dialog->saveButton()->isEnabled());
    QCOMPARE(int(server.data().business().payslips.size()), before + 1);
    const QString id = *dialog->createdId();
    // The first POST carried the amount as typed, leading zeros included.
    QCOMPARE(QJsonDocument::fromJson(requestsTo("POST", QStringLiteral("/payslip/admin")).first().body)
                 .object()
                 .value(QStringLiteral("netAmount"))
                 .toString(),
             QStringLiteral("007"));

    // Both steps are needed: without disconnecting, the handler keeps the retry's query test;
    // without clearFaults, the 500 set on that path would stay.
    disconnect(refuse);
    server.clearFaults();
    dialog->saveButton()->click();
    QTRY_COMPARE(m_h->overlayCount(), 0);
    QTRY_COMPARE(m_h->snackBars().last(), QStringLiteral("Abrechnung wurde hochgeladen"));
    // One record, asked for its address twice, its file sent twice.
    QCOMPARE(requests("POST", QStringLiteral("/payslip/admin")), 1);
    // The retry reuses the created id. It asks for a new upload address and sends the file again,
    // but posts no second record, so the payslip count stays at before + 1.
    QCOMPARE(requests("POST", u"/payslip/admin/" + id + u"/image"), 2);
    QCOMPARE(requestsTo("PUT", QStringLiteral("/storage/")).size(), 2);
    QCOMPARE(int(server.data().business().payslips.size()), before + 1);
    QCOMPARE(server.data().business().payslips.last().id, id);
    // The retried transfer stored an object under the record's file key.
    QVERIFY(server.object(server.data().business().payslips.last().fileKey));
}

QTEST_MAIN(TestPayslipUploadDialog)
#include "tst_payslip_upload_dialog.moc"
