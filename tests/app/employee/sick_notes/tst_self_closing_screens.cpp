// Screens that close themselves once their work is done (a submit, an
// accepted code, the permissions set up) close exactly themselves, and with
// them what was opened above meanwhile: never the picker, sheet or dialog on
// top, which would leave the screen open with a spinner.

#include "app/employee/scanner/barcode_scanner_controller.h"
#include "app/employee/scanner/scanner_screen.h"
#include "app/employee/service_entry/service_entry_screen.h"
#include "app/employee/sick_notes/sick_note_submit_screen.h"
#include "app/employee/vacation/vacation_request_screen.h"
#include "app/settings/permissions_screen.h"
#include "tests/app/employee/scanner/fake_scanner_half.h"
#include "tests/support/self_service_harness.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/date_picker.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <optional>

using namespace quorvel;
using namespace Qt::StringLiterals;
using test::SelfServiceHarness;

namespace {

// The sample technician signed in, a first page, and the native halves the
// screens reach: camera permission and scanner.
struct Rig {
    SelfServiceHarness h;
    // Members are initialised in declaration order, so h is built first and its hub's native side
    // exists when this fake permission half attaches to it.
    test::FakePermissionService permissions{h.backend.hub.nativeSide()};
    // Declared before scanner, which takes its address; the scanner row's controller gets the same
    // registry, so both ends share it.
    engine::TextureRegistry textures;
    test::FakeScannerHalf scanner{h.backend.hub.nativeSide(), &textures};

    // Shows a page named firstPage as the bottom of the stack; each screen is pushed above it, and
    // both topAfter's default and the final depth of 1 refer to this page.
    Rig() {
        auto *first = new QWidget;
        first->setObjectName(u"firstPage"_s);
        h.window.show(first);
    }
    toolkit::Navigator *navigator() const { return h.navigator(); }
    // Forwards the callback to the navigator, which is what delivers the screen's result into the
    // test's optional.
    void push(QWidget *screen, toolkit::ResultCallback onResult) {
        navigator()->push(screen, std::move(onResult));
    }
    // Opens a plain dialog in the navigator's overlays, which makes overlayCount() positive; the
    // test later needs it gone again once the screen has closed itself.
    void openDialogAbove() {
        auto *body = new QLabel(u"Hinweis"_s);
        navigator()->overlays()->openDialog(body, {});
    }
};

// Fails on a missing or disabled button and names it. QVERIFY2 only returns from this helper, so
// callers must check QTest::currentTestFailed() afterwards.
void click(QWidget *screen, const QString &name) {
    auto *button = screen->findChild<QAbstractButton *>(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// One data row: its steps run in the order open, start, openAbove, followed by the expected result
// and the object name of the page left on top.
struct SelfClosing {
    // Pushes the screen as its caller does, reporting its result.
    std::function<QWidget *(Rig &, toolkit::ResultCallback)> open;
    // Starts what ends with the screen closing itself.
    std::function<void(Rig &, QWidget *)> start;
    // Opens something above the screen while that runs (and, for the
    // scanner, reads the code then).
    std::function<void(Rig &, QWidget *)> openAbove;
    // Left at its default for the sick, vacation and permissions rows, whose screens must then
    // report an invalid QVariant; the callback still has to be called.
    QVariant result;
    QString topAfter = u"firstPage"_s; // what shows once it has closed
};

} // namespace

// Lets SelfClosing be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(SelfClosing)

class TestSelfClosingScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Five rows, each a screen that closes itself while something different is open above it.
    void closesItselfAndWhatWasOpenedAboveIt_data() {
        QTest::addColumn<SelfClosing>("screen");

        SelfClosing sick;
        sick.open = [](Rig &rig, toolkit::ResultCallback onResult) {
            auto *form = new app::SickNoteSubmitScreen(rig.h.backend.api);
            rig.push(form, std::move(onResult));
            test::settle();
            return form;
        };
        sick.start = [](Rig &, QWidget *screen) {
            auto *form = qobject_cast<app::SickNoteSubmitScreen *>(screen);
            form->setPeriod(toolkit::DateRange{QDate(2025, 3, 3), QDate(2025, 3, 5)});
            click(form, u"sickNoteSubmitButton"_s);
            // The submit is still in flight here, so the picker opened next sits above a busy
            // form.
            QVERIFY(form->isBusy());
        };
        sick.openAbove = [](Rig &, QWidget *screen) {
            click(screen, u"sickPeriodField"_s);
            // The picker must really be open above the form while the submit runs.
            QVERIFY(toolkit::DatePickerDialog::open(screen));
        };
        QTest::newRow("sick report, its period picker open") << sick;

        SelfClosing vacation;
        vacation.open = [](Rig &rig, toolkit::ResultCallback onResult) {
            auto *form = new app::VacationRequestScreen(rig.h.backend.api);
            rig.push(form, std::move(onResult));
            test::settle();
            return form;
        };
        vacation.start = [](Rig &, QWidget *screen) {
            auto *form = qobject_cast<app::VacationRequestScreen *>(screen);
            // Relative to today, so the period lies 40 to 44 days ahead whenever the test runs,
            // unlike the fixed dates of the sick row.
            const QDate first = QDate::currentDate().addDays(40);
            form->setPeriod(toolkit::DateRange{first, first.addDays(4)});
            click(form, u"submitButton"_s);
        };
        vacation.openAbove = [](Rig &rig, QWidget *) {
            // A whole page is pushed above the form and a dialog over that; the final depth of 1
            // shows that both went with the form.
            rig.navigator()->push(new QWidget, {});
            rig.openDialogAbove();
        };
        QTest::newRow("vacation request, a page and a dialog above") << vacation;

        SelfClosing entry;
        entry.open = [](Rig &rig, toolkit::ResultCallback onResult) {
            auto *form = new app::ServiceEntryScreen(rig.h.backend.api);
            rig.push(form, std::move(onResult));
            // Waits for the form's own start-up work to end before it is filled, where the other
            // rows just settle.
            SelfServiceHarness::waitFor([form]() { return !form->isBusy(); });
            return form;
        };
        entry.start = [](Rig &, QWidget *screen) {
            auto *form = qobject_cast<app::ServiceEntryScreen *>(screen);
            QTest::keyClicks(form->findChild<QLineEdit *>(u"orderNumberField"_s), u"123456789012"_s);
            form->selectCatalogItem(u"DSL-Router DR-500"_s);
            QTest::keyClicks(form->findChild<QLineEdit *>(u"serialNumberField"_s), u"sn-4711"_s);
            click(form, u"serviceEntrySubmitButton"_s);
            QVERIFY(form->isBusy());
        };
        entry.openAbove = [](Rig &rig, QWidget *screen) {
            QTest::mouseClick(screen->findChild<QWidget *>(u"hardwareCatalogField"_s), Qt::LeftButton);
            // Clicking the catalogue field opens exactly one overlay, the picker, above the busy
            // form.
            QCOMPARE(rig.h.overlayCount(), 1);
        };
        entry.result = true;
        QTest::newRow("service entry, its catalogue picker open") << entry;

        SelfClosing scanner;
        scanner.open = [](Rig &rig, toolkit::ResultCallback onResult) {
            auto *screen = new app::ScannerScreen(
                new app::BarcodeScannerController(rig.h.backend.hub.appSide(), &rig.textures));
            rig.push(screen, std::move(onResult));
            test::settle();
            return screen;
        };
        scanner.start = [](Rig &rig, QWidget *) {
            // Delivers pending channel messages so the fake half has seen the screen's start call
            // before anything is opened above.
            test::flushChannels(rig.h.backend.hub.appSide());
            QVERIFY(rig.scanner.count(u"start"_s) >= 1);
        };
        scanner.openAbove = [](Rig &rig, QWidget *) {
            rig.openDialogAbove();
            // The fake reports the same code twice after the dialog is up; the expected result is
            // that code as one string.
            rig.scanner.detect({u"SNR4711-ab"_s, u"SNR4711-ab"_s});
        };
        scanner.result = u"SNR4711-ab"_s;
        QTest::newRow("scanner, a dialog above when the code is read") << scanner;

        SelfClosing permissions;
        permissions.open = [](Rig &rig, toolkit::ResultCallback onResult) {
            // The factory builds the page the screen goes on to; its object name is what topAfter
            // expects.
            auto *screen = new app::PermissionsScreen([] {
                auto *next = new QWidget;
                next->setObjectName(u"nextScreen"_s);
                return next;
            });
            rig.push(screen, std::move(onResult)); // both granted: it goes on by itself
            return screen;
        };
        // Nothing to start: with both permissions granted the screen proceeds as soon as it is
        // pushed.
        permissions.start = [](Rig &, QWidget *) {
        };
        permissions.openAbove = [](Rig &rig, QWidget *) {
            rig.openDialogAbove();
        };
        // The screen leaves nextScreen in its place, so the stack ends as firstPage plus
        // nextScreen, depth 2.
        permissions.topAfter = u"nextScreen"_s;
        QTest::newRow("permissions onboarding, a dialog above") << permissions;
    }

    void closesItselfAndWhatWasOpenedAboveIt() {
        QFETCH(SelfClosing, screen);
        Rig rig;
        // Stays empty until the callback runs, which tells a missing result apart from an invalid
        // QVariant reported by the screen.
        std::optional<QVariant> result;
        QWidget *opened = screen.open(rig, [&result](const QVariant &value) { result = value; });
        // Turns null once the screen is deleted, which is how the test sees it close itself.
        const QPointer<QWidget> alive(opened);
        screen.start(rig, opened);
        // A failed step only returned from its lambda, so the test stops here rather than run on
        // with a broken setup.
        if (QTest::currentTestFailed())
            return;
        screen.openAbove(rig, opened);
        if (QTest::currentTestFailed())
            return;
        // If the screen had already gone, the row would prove nothing about what lies above it.
        QVERIFY2(alive, "closed before anything was opened above it");
        QVERIFY(rig.h.overlayCount() > 0);

        // Allows up to 15000 ms for both the deletion and the result, whichever comes last.
        QVERIFY(SelfServiceHarness::waitFor([&]() { return alive.isNull() && result.has_value(); }, 15000));
        QCOMPARE(*result, screen.result);
        // Neither the picker, page or dialog above nor anything else may remain as an overlay.
        QCOMPARE(rig.h.overlayCount(), 0);
        QCOMPARE(rig.navigator()->currentPage()->objectName(), screen.topAfter);
        // Depth 1 when the first page is on top again, 2 when the permissions screen left
        // nextScreen above it.
        QCOMPARE(rig.navigator()->depth(), screen.topAfter == u"firstPage" ? 1 : 2);
    }
};

QTEST_MAIN(TestSelfClosingScreens)
#include "tst_self_closing_screens.moc"
