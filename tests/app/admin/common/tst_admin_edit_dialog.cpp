// The frame of the administration's edit dialogs: the period box and its
// range picker, the drop-downs, and a save that closes with true, fails
// with a message and stays open, or outlives a closed dialog.

#include "app/admin/common/admin_edit_dialog.h"
#include "app/core/model/errors.h"
#include "app/core/records/writes.h"
#include "tests/app/admin/common/skipped_midnights.h"
#include "tests/support/await.h"
#include "tests/support/time_zone.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/snack_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/date_picker.h"
#include "toolkit/widgets/spinner.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <qcoro/qcorosignal.h>

#include <functional>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;

namespace {

// Builds a wall-clock time in the process's local zone, so a row run under a scoped time zone
// reads it in that zone. For example, local(2025, 6, 4, 23, 59, 59, 999) is the last millisecond
// of 4 June there.
QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}

// What one save sent.
struct Sent {
    // Read from the dialog when send starts, so it holds the period as the dialog would write it.
    // After a picked range this is 00:00 of the last day, not 23:59:59.999.
    QDateTime start;
    QDateTime end;
    // The selected option's key, such as "PENDING", not its German label.
    QString status;
};

// Releases a held save when told to.
class Gate : public QObject {
    Q_OBJECT
public:
    // Resumes a save held by Outcome::Hold. Emitting with no save waiting does nothing.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// Succeed returns at once, Fail throws PlainError, Refuse throws ArgumentError, and Hold waits for
// the gate and then returns normally.
enum class Outcome { Succeed, Fail, Hold, Refuse };

// A dialog with a fixed title and technician and a stored period from 2 June 00:00 to 4 June
// 23:59:59.999. It logs each send into the fixture's list and answers with the fixture's current
// outcome.
class ProbeDialog : public AdminEditDialog {
public:
    // All three pointers belong to the test fixture, which outlives every dialog it opens.
    ProbeDialog(QList<Sent> *sent, Outcome *outcome, Gate *gate)
        : AdminEditDialog(u"Krankmeldung bearbeiten"_s, u"Lukas Hoffmann"_s, local(2025, 6, 2),
                          local(2025, 6, 4, 23, 59, 59, 999))
        , m_sent(sent)
        , m_outcome(outcome)
        , m_gate(gate) {
        // The initial key "APPROVED" selects the second option, so the box first shows
        // "Bestätigt".
        m_status =
            addChoiceField(u"Status:"_s, u"statusField"_s,
                           {{u"PENDING"_s, u"In Prüfung"_s}, {u"APPROVED"_s, u"Bestätigt"_s}}, u"APPROVED"_s);
    }
    QComboBox *status() const { return m_status; }

protected:
    // The values are appended before the instants are written. A save that fails later in this
    // method still counts as one sent.
    QCoro::Task<> send() override {
        m_sent->append({periodStart(), periodEnd(), choiceOf(m_status)});
        // As the endpoints write them: an invalid instant is refused here.
        writtenInstant(periodStart(), u"start"_s);
        writtenInstant(periodEnd(), u"end"_s);
        // The outcome is read here, when the save starts, so changing it afterwards only affects
        // the next click. The answer is a static coroutine that gets copies, so a held save keeps
        // no pointer to this dialog.
        return answer(*m_outcome, m_gate);
    }

private:
    // The gate is passed as a QPointer. If the gate object is destroyed, it reads as null and a
    // Hold save finishes without waiting.
    static QCoro::Task<> answer(Outcome outcome, QPointer<Gate> gate) {
        // qCoro suspends until the next emission of Gate::opened. Until then the dialog stays
        // busy.
        if (outcome == Outcome::Hold && gate)
            co_await qCoro(gate.data(), &Gate::opened);
        if (outcome == Outcome::Fail)
            throw PlainError(u"kaputt"_s);
        if (outcome == Outcome::Refuse)
            throw ArgumentError(u"id"_s, u"Must not be empty"_s, QString());
    }

    QList<Sent> *m_sent;
    Outcome *m_outcome;
    Gate *m_gate;
    // Set in the constructor by addChoiceField. The tests read it through status().
    QComboBox *m_status = nullptr;
};

} // namespace

// Every test opens a ProbeDialog over one page in a fresh Navigator, with the clock fixed at 10
// June 2025 12:00.
class TestAdminEditDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showsTheFrameAndOpensWithTheStoredValues();
    void pickedRangeReplacesThePeriodAndCancelKeepsIt();
    void saveSendsTheValuesAndClosesWithTrue();
    void failedSaveSaysSoAndStaysOpen();
    void periodOnASkippedMidnightSaves_data();
    void periodOnASkippedMidnightSaves();
    void refusedArgumentIsToldInGerman();
    void closingDuringASaveGivesNoValue();

private:
    ProbeDialog *openDialog();

    // Recreated for each test, so overlay counts start at zero and the QTRY_COMPARE(..., 1) checks
    // mean just the edit dialog.
    std::unique_ptr<toolkit::Navigator> m_navigator;
    // Fixes "now", and the picker's window is derived from it.
    std::unique_ptr<toolkit::ScopedClock> m_clock;
    QWidget *m_page = nullptr;
    // Every ProbeDialog appends here, so its size counts the save attempts that reached send.
    QList<Sent> m_sent;
    Outcome m_outcome = Outcome::Succeed;
    // A single gate shared by all tests. Only the close-during-save test waits on it.
    Gate m_gate;
    QStringList m_snackBars;
    // Empty while a dialog is open. It becomes true after a successful save and false after any
    // other close.
    std::optional<bool> m_result;
};

void TestAdminEditDialog::init() {
    // The clock is set first, so anything that reads "now" while the page and dialog are built
    // sees 10 June 2025 12:00.
    m_clock = std::make_unique<toolkit::ScopedClock>(local(2025, 6, 10, 12));
    m_navigator = std::make_unique<toolkit::Navigator>();
    m_navigator->resize(1280, 900);
    m_page = new QWidget;
    m_navigator->push(m_page, toolkit::ResultCallback());
    m_navigator->show();
    // Mouse clicks and key presses only land once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    // Qt Test runs every test slot on one fixture object, so the state left by the previous test
    // is cleared here.
    m_sent.clear();
    m_outcome = Outcome::Succeed;
    m_snackBars.clear();
    m_result.reset();
    // Snack bar texts are captured when they appear, so messages are checked even after the bar
    // has gone.
    connect(m_navigator->snackBars(), &toolkit::SnackBarHost::snackBarShown, this,
            [this](toolkit::SnackBar *bar) { m_snackBars.append(bar->text()); });
}

void TestAdminEditDialog::cleanup() {
    m_navigator.reset();
    m_clock.reset();
}

// Starts opening the dialog and returns at once. The coroutine writes m_result when open's task
// finishes, and that is the only way the tests see how the dialog closed.
ProbeDialog *TestAdminEditDialog::openDialog() {
    auto *dialog = new ProbeDialog(&m_sent, &m_outcome, &m_gate);
    // Everything arrives as a parameter rather than a capture. Parameters live in the coroutine
    // frame, while a capturing lambda object would die once this statement ends and the coroutine
    // is suspended.
    [](QWidget *context, AdminEditDialog *d, std::optional<bool> &result) -> QCoro::Task<> {
        QCoro::Task<bool> shown = AdminEditDialog::open(context, d);
        result = co_await std::move(shown);
    }(m_page, dialog, m_result);
    return dialog;
}

void TestAdminEditDialog::showsTheFrameAndOpensWithTheStoredValues() {
    ProbeDialog *dialog = openDialog();
    QTRY_COMPARE(m_navigator->overlays()->count(), 1);
    QCOMPARE(dialog->width(), 500);
    QCOMPARE(dialog->titleLabel()->text(), u"Krankmeldung bearbeiten"_s);
    QCOMPARE(dialog->findChild<QLabel *>(u"technicianCaption"_s)->text(), u"Techniker:"_s);
    QCOMPARE(dialog->findChild<QLabel *>(u"technicianCaption"_s)->width(), 100);
    QCOMPARE(dialog->findChild<QLabel *>(u"technicianName"_s)->text(), u"Lukas Hoffmann"_s);
    // Only the stored dates are shown, as dd.MM.yyyy. The end's 23:59:59.999 still reads as
    // 04.06.2025.
    QCOMPARE(dialog->periodBox()->text(), u"02.06.2025 - 04.06.2025"_s);
    QCOMPARE(dialog->status()->currentText(), u"Bestätigt"_s);
    QVERIFY(dialog->cancelButton()->isVisible());
    // Checks a minimum touch size for the save button, not an exact size.
    QVERIFY(dialog->saveButton()->width() >= 120 && dialog->saveButton()->height() >= 45);
    QVERIFY(!dialog->busyIndicator()->isVisible());
    // Every control takes the keyboard and has a name.
    for (QWidget *control : QList<QWidget *>{dialog->closeButton(), dialog->periodBox(), dialog->status(),
                                             dialog->cancelButton(), dialog->saveButton()}) {
        // A bit test: the control must accept Tab focus, whatever other focus reasons it also
        // takes.
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
        // The name may come from the accessible name or, for buttons, from their visible text. The
        // object name in the failure message says which control lacks both.
        QVERIFY2(!control->accessibleName().isEmpty() || !control->property("text").toString().isEmpty(),
                 qPrintable(control->objectName()));
    }
    // A tap outside closes it without a value.
    QTest::mouseClick(m_navigator->overlays()->top(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(m_result.has_value());
    QVERIFY(!*m_result);
}

void TestAdminEditDialog::pickedRangeReplacesThePeriodAndCancelKeepsIt() {
    ProbeDialog *dialog = openDialog();
    QTRY_COMPARE(m_navigator->overlays()->count(), 1);
    // Kept so the check after cancelling compares the exact instants, including the end's .999.
    const QDateTime start = dialog->periodStart();
    const QDateTime end = dialog->periodEnd();

    // Cancelled: nothing changes.
    dialog->periodBox()->setFocus();
    // Space on the focused period box opens the picker in the same way as a click.
    QTest::keyClick(dialog->periodBox(), Qt::Key_Space);
    toolkit::DatePickerDialog *picker = nullptr;
    // Polled, because the picker opens asynchronously after the key press.
    QTRY_VERIFY((picker = toolkit::DatePickerDialog::open(m_page)) != nullptr);
    // The window: 365 days back to 730 days ahead of the clock's now.
    QCOMPARE(picker->firstDate(), QDate(2024, 6, 10));
    QCOMPARE(picker->lastDate(), QDate(2027, 6, 10));
    QVERIFY(!picker->isSelectable(QDate(2024, 6, 9)));
    QVERIFY(!picker->isSelectable(QDate(2027, 6, 11)));
    // The initial selection takes its days from the stored instants. The end at 23:59:59.999 on 4
    // June selects 4 June.
    QCOMPARE(picker->selection(), (toolkit::DateRange{QDate(2025, 6, 2), QDate(2025, 6, 4)}));
    picker->cancel();
    // After cancelling, only the edit dialog is left on the overlay stack.
    QTRY_COMPARE(m_navigator->overlays()->count(), 1);
    QCOMPARE(dialog->periodStart(), start);
    QCOMPARE(dialog->periodEnd(), end);

    // Confirmed 3 to 5 March: both ends at 00:00 local, the end included.
    QTest::mouseClick(dialog->periodBox(), Qt::LeftButton);
    QTRY_VERIFY((picker = toolkit::DatePickerDialog::open(m_page)) != nullptr);
    // The first day tapped becomes the range's start and the second its end.
    picker->activateDay(QDate(2025, 3, 3));
    picker->activateDay(QDate(2025, 3, 5));
    picker->confirm();
    QTRY_COMPARE(dialog->periodBox()->text(), u"03.03.2025 - 05.03.2025"_s);
    // Compared as milliseconds since the epoch, so only the instant matters. The end is 00:00 on 5
    // March, not the end of that day.
    QCOMPARE(dialog->periodStart().toMSecsSinceEpoch(), local(2025, 3, 3).toMSecsSinceEpoch());
    QCOMPARE(dialog->periodEnd().toMSecsSinceEpoch(), local(2025, 3, 5).toMSecsSinceEpoch());
}

void TestAdminEditDialog::saveSendsTheValuesAndClosesWithTrue() {
    ProbeDialog *dialog = openDialog();
    QTRY_COMPARE(m_navigator->overlays()->count(), 1);
    // Selects by key, so the test does not depend on the order of the options.
    dialog->status()->setCurrentIndex(dialog->status()->findData(u"PENDING"_s));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(m_result.has_value());
    QVERIFY(*m_result);
    QCOMPARE(m_sent.size(), 1);
    // Unchanged, the stored period goes out as it was.
    QCOMPARE(m_sent.first().start, local(2025, 6, 2));
    QCOMPARE(m_sent.first().end, local(2025, 6, 4, 23, 59, 59, 999));
    QCOMPARE(m_sent.first().status, u"PENDING"_s);
    // A successful save shows no snack bar.
    QVERIFY(m_snackBars.isEmpty());
}

void TestAdminEditDialog::failedSaveSaysSoAndStaysOpen() {
    ProbeDialog *dialog = openDialog();
    QTRY_COMPARE(m_navigator->overlays()->count(), 1);
    dialog->status()->setCurrentIndex(dialog->status()->findData(u"PENDING"_s));
    m_outcome = Outcome::Fail;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The thrown message is shown with the prefix "Fehler: Exception: ", and it stays visible for
    // 4000 ms.
    QTRY_COMPARE(m_snackBars, QStringList{u"Fehler: Exception: kaputt"_s});
    QCOMPARE(m_navigator->snackBars()->current()->options().durationMs, 4000);
    // A failed save clears the busy state, so the save button comes back and the user can retry.
    QVERIFY(!dialog->isBusy());
    QVERIFY(dialog->saveButton()->isVisible());
    QVERIFY(!dialog->busyIndicator()->isVisible());
    QCOMPARE(m_navigator->overlays()->count(), 1);
    // No result yet, because a failure leaves the dialog open.
    QVERIFY(!m_result.has_value());
    QCOMPARE(dialog->status()->currentData().toString(), u"PENDING"_s);
    QCOMPARE(dialog->periodBox()->text(), u"02.06.2025 - 04.06.2025"_s);
    // Trying again sends the same values and closes with true.
    m_outcome = Outcome::Succeed;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(m_result.has_value());
    QVERIFY(*m_result);
    QCOMPARE(m_sent.size(), 2);
    QCOMPARE(m_sent.at(1).status, m_sent.at(0).status);
    QCOMPARE(m_sent.at(1).end, m_sent.at(0).end);
}

void TestAdminEditDialog::periodOnASkippedMidnightSaves_data() {
    // The shared rows give a zone, the first and last picked days, and the expected start and end
    // in milliseconds since the epoch.
    test::addSkippedMidnightPeriodRows();
}

void TestAdminEditDialog::periodOnASkippedMidnightSaves() {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    // Scoped to this row, so later rows and tests run in the process's own zone again.
    const test::ScopedTimeZone inZone(zone);
    // A second clock for this row, three days before the first picked day. That keeps both picked
    // days well inside the picker's window.
    const toolkit::ScopedClock clock(QDateTime(first.addDays(-3), QTime(12, 0)));
    ProbeDialog *dialog = openDialog();
    QTRY_COMPARE(m_navigator->overlays()->count(), 1);
    QTest::mouseClick(dialog->periodBox(), Qt::LeftButton);
    toolkit::DatePickerDialog *picker = nullptr;
    QTRY_VERIFY((picker = toolkit::DatePickerDialog::open(m_page)) != nullptr);
    picker->activateDay(first);
    picker->activateDay(last);
    picker->confirm();
    QTRY_COMPARE(dialog->periodBox()->text(),
                 first.toString(u"dd.MM.yyyy"_s) + u" - "_s + last.toString(u"dd.MM.yyyy"_s));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(m_result.has_value());
    // Any snack bar is printed on failure, for example a refused instant from writtenInstant.
    QVERIFY2(m_snackBars.isEmpty(), qPrintable(m_snackBars.join(u"; ")));
    QVERIFY(*m_result);
    QCOMPARE(m_sent.size(), 1);
    // The instant that was sent must equal the row's worked-out value, even though 00:00 does not
    // exist on that day in that zone.
    QCOMPARE(m_sent.first().start.toMSecsSinceEpoch(), start);
    QCOMPARE(m_sent.first().end.toMSecsSinceEpoch(), end);
}

void TestAdminEditDialog::refusedArgumentIsToldInGerman() {
    ProbeDialog *dialog = openDialog();
    QTRY_COMPARE(m_navigator->overlays()->count(), 1);
    m_outcome = Outcome::Refuse;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // An ArgumentError is not shown raw. The field and message are replaced by one German
    // sentence.
    QTRY_COMPARE(m_snackBars, QStringList{u"Fehler: Die Angaben sind ungültig."_s});
    QCOMPARE(m_navigator->overlays()->count(), 1);
    // The dialog stays open and leaves the busy state, as after any other failed save.
    QVERIFY(!dialog->isBusy());
}

void TestAdminEditDialog::closingDuringASaveGivesNoValue() {
    ProbeDialog *dialog = openDialog();
    QTRY_COMPARE(m_navigator->overlays()->count(), 1);
    m_outcome = Outcome::Hold;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // While it runs the row gives way to the spinner; the close icon and the
    // period box stay usable, and a second save is not started.
    QTRY_VERIFY(dialog->isBusy());
    QVERIFY(dialog->busyIndicator()->isVisible());
    QVERIFY(!dialog->saveButton()->isVisible());
    QVERIFY(dialog->closeButton()->isEnabled() && dialog->periodBox()->isEnabled());
    // A call while busy does not reach send, so the list still holds one save. The task is held so
    // it is not dropped mid-statement.
    QCoro::Task<> again = dialog->save();
    QCOMPARE(m_sent.size(), 1);
    // The close icon stays enabled while busy, so the dialog can close mid-save. open's task then
    // yields false.
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(m_result.has_value());
    QVERIFY(!*m_result);
    // The request still ends; nothing touches the gone dialog.
    m_gate.open();
    // Lets the queued continuation run before the counts are checked.
    QTest::qWait(20);
    QCOMPARE(m_sent.size(), 1);
    QVERIFY(m_snackBars.isEmpty());
}

QTEST_MAIN(TestAdminEditDialog)
#include "tst_admin_edit_dialog.moc"
