// The payslip page, its notice and its upload dialog with fixture data.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/payslips/payslip_admin_screen.h"
#include "app/admin/payslips/payslip_admin_state.h"
#include "app/admin/payslips/payslip_upload_dialog.h"
#include "app/core/model/errors.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "tools/gallery/gallery_registry.h"

#include <qcoro/qcorotimer.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

using namespace quorvel;
using app::Account;
using app::Payslip;
using app::admin::PayslipAdminScreen;
using app::admin::PayslipServices;
using app::admin::PayslipUploadDialog;
using gallery::GalleryContext;

// Ids are UUID-shaped with `n` zero-padded to twelve decimal digits, so n = 3 ends in
// "000000000003".
Account person(int n, const char *first, const char *last) {
    Account a;
    a.id = QStringLiteral("7c1d2e3f-4a5b-4c6d-8e9f-%1").arg(n, 12, 10, QLatin1Char('0'));
    a.firstname = QString::fromUtf8(first);
    a.lastname = QString::fromUtf8(last);
    return a;
}

QList<Account> fixtureAccounts() {
    return {person(1, "Lukas", "Hoffmann"), person(2, "Anna", "Richter"), person(3, "Mehmet", "Yılmaz"),
            person(4, "Jonas", "Müller-Lüdenscheidt")};
}

// Builds 15 payslips with ids "1" to "15": 2 from the last hours, 3 for each of the 4 previous
// months, and 1 for an account the fixture lacks.
QList<Payslip> fixturePayslips() {
    const QDateTime now = toolkit::Clock::now();
    const QList<Account> people = fixtureAccounts();
    QList<Payslip> list;
    int id = 1;
    const auto add = [&](int person, QDateTime date, double amount) {
        Payslip p;
        p.id = QString::number(id++);
        // A negative index gives an id that no fixture account has, so that payslip has no
        // matching employee.
        p.accountId = person < 0 ? QStringLiteral("9f8e7d6c-unbekannt") : people.at(person).id;
        p.date = date;
        p.netAmount = amount;
        list.append(p);
    };
    // Both are relative to `Clock::now`, so they stay recent whenever the gallery runs.
    add(0, now.addSecs(-3 * 3600), 2874.36);
    add(1, now.addSecs(-5 * 3600), 3120.5);
    for (int month = 1; month <= 4; ++month) {
        // The first of this month, moved back `month` months, plus 27 days is the 28th: in a May,
        // month 1 gives April 28 at 10:00. `addMonths` carries the year back in early months.
        const QDateTime end(QDate(now.date().year(), now.date().month(), 1).addMonths(-month).addDays(27),
                            QTime(10, 0));
        // The amounts shift by month so the rows differ: for person 0 they run from 2814.9 to
        // 2823.9.
        add(0, end, 2811.9 + month * 3);
        add(2, end, 2450.0 + month * 11.25);
        add(3, end, 2999.99 - month * 7);
    }
    // December 20 of the previous year, for an account the fixture does not hold.
    add(-1, QDateTime(QDate(now.date().year() - 1, 12, 20), QTime(9, 0)), 1980.0);
    return list;
}

PayslipServices services(QList<Payslip> payslips, QList<Account> accounts, bool failUpload = false) {
    PayslipServices s;
    // Each fetch returns its own copy of the captured list.
    s.fetchPayslips = [payslips]() -> QCoro::Task<QList<Payslip>> {
        QList<Payslip> copy = payslips;
        co_return copy;
    };
    s.fetchAccounts = [accounts]() -> QCoro::Task<QList<Account>> {
        QList<Account> copy = accounts;
        co_return copy;
    };
    s.loadSkipConfidential = []() -> QCoro::Task<bool> {
        co_return false;
    };
    s.storeSkipConfidential = []() -> QCoro::Task<> {
        co_return;
    };
    // No file URL or download path is produced, and opening a file reports success.
    s.fetchFileUrl = [](QString) -> QCoro::Task<QString> {
        co_return QString();
    };
    s.download = [](QString, QString, QString) -> QCoro::Task<QString> {
        co_return QString();
    };
    s.openFile = [](QString) -> QCoro::Task<bool> {
        co_return true;
    };
    s.createPayslip = [](app::PayslipWrite) -> QCoro::Task<QString> {
        co_return QStringLiteral("1");
    };
    s.uploadPdf = [failUpload](QByteArray, QString, QString) -> QCoro::Task<> {
        if (failUpload)
            throw app::PlainError(QStringLiteral("Ungültige Response: url fehlt"));
        co_return;
    };
    // Neither picker yields a file, so the upload dialog starts without a PDF.
    s.pickPdf = []() -> QCoro::Task<std::optional<app::PickedFile>> {
        co_return std::nullopt;
    };
    s.openPdfPanel = []() -> QCoro::Task<std::optional<app::PickedFile>> {
        co_return std::nullopt;
    };
    return s;
}

PayslipAdminScreen *showPage(const GalleryContext &c, PayslipServices s) {
    auto *page = new PayslipAdminScreen(std::move(s));
    c.show(page);
    // Waiting until loading ends lets each screen show loaded data; the fetches answer without
    // suspending, so the wait is short.
    c.waitUntil([page]() { return !page->isLoading(); });
    return page;
}

PayslipUploadDialog *openUpload(const GalleryContext &c) {
    PayslipAdminScreen *page = showPage(c, services(fixturePayslips(), fixtureAccounts()));
    // The task is not awaited. The lookup below relies on the call having put the dialog on the
    // overlay stack before it returns.
    QCoro::Task<> upload = page->showPayslipUploadDialog();
    toolkit::ModalOverlay *overlay = c.navigator()->overlays()->top();
    // Null when no overlay is open or the top overlay's content is not the upload dialog.
    return overlay ? qobject_cast<PayslipUploadDialog *>(overlay->content()) : nullptr;
}

} // namespace

QUORVEL_GALLERY_SCREEN(payslip_admin_loaded, [](const GalleryContext &c) {
    showPage(c, services(fixturePayslips(), fixtureAccounts()));
});

QUORVEL_GALLERY_SCREEN(payslip_admin_empty, [](const GalleryContext &c) { showPage(c, services({}, {})); });

QUORVEL_GALLERY_SCREEN(payslip_admin_filtered, [](const GalleryContext &c) {
    PayslipAdminScreen *page = showPage(c, services(fixturePayslips(), fixtureAccounts()));
    page->state()->tapHeader(app::admin::kPayslipEmployeeColumn);
    page->filterPanel()->searchField()->setText(QStringLiteral("r"));
});

QUORVEL_GALLERY_SCREEN(payslip_admin_downloading, [](const GalleryContext &c) {
    PayslipAdminScreen *page = showPage(c, services(fixturePayslips(), fixtureAccounts()));
    // Id "1" is the first payslip built, the most recent one.
    page->state()->beginDownload(QStringLiteral("1"));
});

QUORVEL_GALLERY_SCREEN(payslip_confidential_notice, [](const GalleryContext &c) {
    PayslipAdminScreen *page = showPage(c, services(fixturePayslips(), fixtureAccounts()));
    // Kept unawaited so the notice stays open for the picture.
    QCoro::Task<bool> notice = page->confirmConfidential();
});

QUORVEL_GALLERY_SCREEN(payslip_upload_empty, [](const GalleryContext &c) { openUpload(c); });

QUORVEL_GALLERY_SCREEN(payslip_upload_errors, [](const GalleryContext &c) {
    if (PayslipUploadDialog *dialog = openUpload(c)) {
        dialog->employeeField()->setCurrentIndex(1);
        dialog->amountField()->setText(QStringLiteral("1.234,56"));
        QCoro::Task<> save = dialog->submitPayslipUpload();
    }
});

QUORVEL_GALLERY_SCREEN(payslip_upload_busy, [](const GalleryContext &c) {
    const QString path = QDir::temp().absoluteFilePath(QStringLiteral("quorvel_gallery_payslip.pdf"));
    QFile file(path);
    // If the file cannot be opened, nothing is written, but the picker still returns the path.
    if (file.open(QIODevice::WriteOnly))
        file.write("%PDF-1.4\n");
    // Closing flushes the header bytes before the dialog reads the file.
    file.close();
    auto s = services(fixturePayslips(), fixtureAccounts());
    s.pickPdf = [path]() -> QCoro::Task<std::optional<app::PickedFile>> {
        // 9 is the size of the "%PDF-1.4\n" written above.
        co_return app::PickedFile{path, QStringLiteral("Abrechnung_März.pdf"), 9, std::nullopt};
    };
    // The record is never answered, so the dialog stays busy for the picture.
    s.createPayslip = [](app::PayslipWrite) -> QCoro::Task<QString> {
        // `sleepFor` suspends without blocking the event loop, so the gallery still paints.
        co_await QCoro::sleepFor(std::chrono::minutes(10));
        co_return QStringLiteral("1");
    };
    PayslipAdminScreen *page = showPage(c, s);
    QCoro::Task<> upload = page->showPayslipUploadDialog();
    toolkit::ModalOverlay *overlay = c.navigator()->overlays()->top();
    auto *dialog = overlay ? qobject_cast<PayslipUploadDialog *>(overlay->content()) : nullptr;
    if (!dialog)
        return;
    dialog->employeeField()->setCurrentIndex(0);
    dialog->amountField()->setText(QStringLiteral("2650,50"));
    // Choosing runs before submitting, so the dialog has the picked file when it submits.
    QCoro::Task<> choose = dialog->choosePayslipPdf();
    QCoro::Task<> save = dialog->submitPayslipUpload();
});
