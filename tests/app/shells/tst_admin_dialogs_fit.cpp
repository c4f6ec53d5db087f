// Every dialog of the administration and operations pages in the window's
// smallest size (1000 x 700), over the development backend's sample data: it
// comes to rest, no field, label or button is squeezed below the height it
// needs, the dialog lies inside the window, what stands outside its scrolling
// body (title, actions) is shown whole, and a body that scrolls lets the user
// reach its end, by the scroll bar and by the focus.

#include "app/admin/accounts/account_admin_screen.h"
#include "app/admin/accounts/account_admin_state.h"
#include "app/admin/companies/company_admin_screen.h"
#include "app/admin/payslips/payslip_admin_screen.h"
#include "app/admin/sick_notes/sick_admin_rules.h"
#include "app/admin/sick_notes/sick_admin_screen.h"
#include "app/admin/sick_notes/sick_admin_state.h"
#include "app/admin/vacations/vacation_admin_screen.h"
#include "app/admin/vacations/vacation_admin_state.h"
#include "app/core/platform/platform.h"
#include "app/operations/calendar/calendar_screen.h"
#include "app/operations/services/service_admin_screen.h"
#include "app/operations/services/service_admin_state.h"
#include "app/operations/team_overview/team_overview_screen.h"
#include "tests/app/shells/admin_shell_probe.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/overlay.h"
#include "toolkit/widgets/date_picker.h"
#include "toolkit/widgets/dialog_body.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;
using quorvel::app::overview::Kpi;
using quorvel::app::overview::TeamOverviewScreen;
using quorvel::app::services::ServiceAdminScreen;

namespace {

constexpr int kLoadMs = 30000;
const QSize kSmallest(1000, 700);

// The shell's entries of a super administrator.
enum Entry { Dashboard, Vacations, Calendar, Accounts, SickNotes, Services, Payslips, Companies };

template <typename Page> Page *pageOf(AdminShell *shell, Entry entry) {
    return qobject_cast<Page *>(shell->pageAt(entry));
}

using Opener = std::function<void(AdminShell *)>;

// Each dialog and how a page opens it with the sample data.
QList<std::pair<QString, Opener>> dialogs() {
    return {
        {QStringLiteral("Firma anlegen"),
         [](AdminShell *s) {
             QCoro::Task<> t = pageOf<CompanyAdminScreen>(s, Companies)->createCompanyFlow();
         }},
        {QStringLiteral("Krankmeldung bearbeiten"),
         [](AdminShell *s) {
             auto *page = pageOf<SickAdminScreen>(s, SickNotes);
             QCoro::Task<> t = page->editSickNote(page->state()->notes().first());
         }},
        {QStringLiteral("Krankmeldung Details"),
         [](AdminShell *s) {
             auto *page = pageOf<SickAdminScreen>(s, SickNotes);
             QCoro::Task<> t = page->showSickNoteDetails(page->state()->notes().first());
         }},
        {QStringLiteral("AU-Bescheinigung"),
         [](AdminShell *s) {
             auto *page = pageOf<SickAdminScreen>(s, SickNotes);
             for (const SickNote &note : page->state()->notes()) {
                 if (hasCertificate(note)) {
                     QCoro::Task<> t = page->showSickCertificate(note);
                     return;
                 }
             }
         }},
        {QStringLiteral("Urlaub bearbeiten"),
         [](AdminShell *s) {
             auto *page = pageOf<VacationAdminScreen>(s, Vacations);
             QCoro::Task<> t = page->editVacation(0);
         }},
        {QStringLiteral("Urlaub Details"),
         [](AdminShell *s) {
             auto *page = pageOf<VacationAdminScreen>(s, Vacations);
             QCoro::Task<> t = page->showVacationDetails(0);
         }},
        {QStringLiteral("Account bearbeiten"),
         [](AdminShell *s) {
             auto *page = pageOf<AccountAdminScreen>(s, Accounts);
             QCoro::Task<> t = page->editAccount(page->state()->accounts().first());
         }},
        {QStringLiteral("Neuen Account anlegen"),
         [](AdminShell *s) {
             QCoro::Task<> t = pageOf<AccountAdminScreen>(s, Accounts)->editAccount(std::nullopt);
         }},
        {QStringLiteral("Account-Status ändern"),
         [](AdminShell *s) {
             auto *page = pageOf<AccountAdminScreen>(s, Accounts);
             QCoro::Task<> t = page->changeAccountStatus(page->state()->accounts().first());
         }},
        {QStringLiteral("Account Details"),
         [](AdminShell *s) {
             auto *page = pageOf<AccountAdminScreen>(s, Accounts);
             QCoro::Task<> t = page->showAccountDetails(page->state()->accounts().first());
         }},
        {QStringLiteral("Lohnabrechnung hochladen"),
         [](AdminShell *s) {
             QCoro::Task<> t = pageOf<PayslipAdminScreen>(s, Payslips)->showPayslipUploadDialog();
         }},
        {QStringLiteral("Vertrauliches Dokument"),
         [](AdminShell *s) {
             QCoro::Task<bool> t = pageOf<PayslipAdminScreen>(s, Payslips)->confirmConfidential();
         }},
        {QStringLiteral("BAE Override anlegen"),
         [](AdminShell *s) {
             QCoro::Task<> t = pageOf<CalendarScreen>(s, Calendar)->showBaeOverrideDialog();
         }},
        {QStringLiteral("Status aktualisieren"),
         [](AdminShell *s) {
             auto *page = pageOf<ServiceAdminScreen>(s, Services);
             QCoro::Task<> t = page->showServiceStatusDialog(page->state()->entries().first());
         }},
        {QStringLiteral("KPI-Verlauf"),
         [](AdminShell *s) {
             QCoro::Task<> t = pageOf<TeamOverviewScreen>(s, Dashboard)->showKpiHistory(Kpi::Sick);
         }},
        {QStringLiteral("Zeitraum auswählen"),
         [](AdminShell *s) {
             toolkit::DateRangePickerOptions options;
             options.firstDate = QDate::currentDate().addDays(-365);
             options.lastDate = QDate::currentDate().addDays(730);
             QCoro::Task<std::optional<toolkit::DateRange>> t = toolkit::showDateRangePicker(s, options);
         }},
        {QStringLiteral("Datum auswählen"),
         [](AdminShell *s) {
             toolkit::DatePickerOptions options;
             options.firstDate = QDate(2000, 1, 1);
             options.lastDate = QDate(2100, 1, 1);
             QCoro::Task<std::optional<QDate>> t = toolkit::showDatePicker(s, options);
         }},
    };
}

// What a user reads or operates. A line edit's own buttons (its clear
// action) are placed by the line edit, as part of the field.
bool isField(const QWidget *w) {
    if (qobject_cast<const QLineEdit *>(w->parentWidget()))
        return false;
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w);
}

// The height a widget asks for, unless it was given a smaller height of its own.
int neededHeight(const QWidget *w) {
    const int asked = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
    return std::min(asked, w->maximumHeight());
}

// Whether `w` lies in a scrolling area between it and `panel`.
bool scrolls(const QWidget *w, const QWidget *panel) {
    for (const QWidget *p = w->parentWidget(); p && p != panel; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

// Whether every ancestor up to `panel` shows `w` whole.
bool shownWhole(const QWidget *w, const QWidget *panel) {
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect inside(w->mapTo(p, QPoint(0, 0)), w->size());
        if (!p->rect().contains(inside))
            return false;
        if (p == panel)
            return true;
    }
    return true;
}

// Whether every ancestor up to `panel` shows the whole width of `w`.
bool shownAcross(const QWidget *w, const QWidget *panel) {
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        const int left = w->mapTo(p, QPoint(0, 0)).x();
        if (left < 0 || left + w->width() > p->width())
            return false;
        if (p == panel)
            return true;
    }
    return true;
}

QString describe(const QWidget *w) {
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    return QString::fromLatin1(w->metaObject()->className()) + u'#' + w->objectName() + u" \"" +
           text.left(40) + u"\" " + QString::number(w->width()) + u'x' + QString::number(w->height());
}

} // namespace

class TestAdminDialogsFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void dialogFitsTheSmallestWindow_data();
    void dialogFitsTheSmallestWindow();

private:
    std::unique_ptr<test::ApiBackend> m_backend;
    std::unique_ptr<test::ShellWindow> m_window;
    AdminShell *m_shell = nullptr;
};

void TestAdminDialogsFit::initTestCase() {
    // A blinking caret in a focused field is a repaint the user wants.
    QApplication::setCursorFlashTime(0);
    m_backend = std::make_unique<test::ApiBackend>();
    Platform::install(m_backend->hub.appSide());
    test::signInSuperAdmin(*m_backend);
    m_window = std::make_unique<test::ShellWindow>(kSmallest, m_backend->api);
    m_shell = test::showAdminShell(*m_window, m_backend->api);
    for (int entry = Dashboard; entry <= Companies; ++entry) {
        QWidget *page = m_shell->pageAt(entry);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(!test::showsSpinner(page), kLoadMs);
    }
}

void TestAdminDialogsFit::cleanupTestCase() {
    m_window.reset();
    Platform::install(nullptr);
    m_backend.reset();
}

void TestAdminDialogsFit::cleanup() {
    m_window->navigator()->overlays()->closeAll();
    test::settle();
}

void TestAdminDialogsFit::dialogFitsTheSmallestWindow_data() {
    QTest::addColumn<int>("dialog");
    const auto all = dialogs();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(all.at(i).first)) << i;
}

void TestAdminDialogsFit::dialogFitsTheSmallestWindow() {
    QFETCH(int, dialog);
    toolkit::OverlayHost *overlays = m_window->navigator()->overlays();
    QCOMPARE(overlays->count(), 0);
    dialogs().at(dialog).second(m_shell);
    QTRY_VERIFY(overlays->top() != nullptr);
    test::settle();
    QTest::qWait(400); // a side panel slides in
    toolkit::ModalOverlay *overlay = overlays->top();
    QWidget *panel = overlay->panel();
    QWidget *window = m_window->window();
    QVERIFY(panel->isVisible());

    // At rest the dialog paints nothing more: no size of it follows its own scroll bar.
    test::PaintCounter counter(overlay);
    test::wait(1000);
    QVERIFY2(counter.total() == 0, qPrintable(u"painted at rest: " + counter.painters()));

    const QRect onWindow(panel->mapTo(window, QPoint(0, 0)), panel->size());
    QVERIFY2(window->rect().contains(onWindow),
             qPrintable(u"the dialog leaves the window: " + QString::number(onWindow.bottom())));
    int fields = 0;
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        if (!w->isVisible() || !isField(w))
            continue;
        ++fields;
        QVERIFY2(w->height() >= neededHeight(w),
                 qPrintable(describe(w) + u" needs " + QString::number(neededHeight(w))));
        // Outside the scrolling part (the title, the actions) nothing is cut;
        // inside it nothing is cut at the sides.
        if (!scrolls(w, panel))
            QVERIFY2(shownWhole(w, panel), qPrintable(describe(w) + u" is cut"));
        else
            QVERIFY2(shownAcross(w, panel), qPrintable(describe(w) + u" is cut at a side"));
    }
    QVERIFY(fields > 0);

    // What scrolls can be scrolled to its end.
    for (toolkit::DialogBody *body : panel->findChildren<toolkit::DialogBody *>()) {
        QScrollBar *bar = body->verticalScrollBar();
        bar->setValue(bar->maximum());
        QWidget *inner = body->widget();
        const QRect shown(inner->mapTo(body->viewport(), QPoint(0, 0)), inner->size());
        QVERIFY2(shown.bottom() <= body->viewport()->rect().bottom(),
                 qPrintable(u"the body's end stays out of reach: " + QString::number(shown.bottom())));
        // Back at the top, a control that takes the focus further down comes into view.
        bar->setValue(0);
        QWidget *last = nullptr;
        for (QWidget *w : inner->findChildren<QWidget *>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                last = w;
        }
        if (!last)
            continue;
        last->setFocus(Qt::TabFocusReason);
        test::settle();
        QVERIFY2(last->hasFocus(), qPrintable(describe(last)));
        const QRect field(last->mapTo(body->viewport(), QPoint(0, 0)), last->size());
        QVERIFY2(body->viewport()->rect().contains(field),
                 qPrintable(describe(last) + u" stays out of view"));
    }
}

QTEST_MAIN(TestAdminDialogsFit)
#include "tst_admin_dialogs_fit.moc"
