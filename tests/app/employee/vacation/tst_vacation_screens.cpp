// The vacation request form and the planner against the development backend:
// the period and type sent, the picker it opens, the planned days, the
// entitlement card, the stored copy, failures and reloads.

#include "app/core/platform/platform.h"
#include "app/core/vocabulary/vacation_vocabulary.h"
#include "app/employee/vacation/vacation_planner_screen.h"
#include "app/employee/vacation/vacation_request_list_model.h"
#include "app/employee/vacation/vacation_request_screen.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_list_view.h"
#include "toolkit/widgets/date_picker.h"
#include "toolkit/widgets/month_grid.h"
#include "toolkit/widgets/pull_to_refresh.h"
#include "toolkit/widgets/spinner.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace Qt::StringLiterals;
using app::VacationPlannerScreen;
using app::VacationRequestScreen;
using toolkit::DatePickerDialog;

namespace {

// Upper bound for each wait on the backend or on a signal; a wait ends as soon as its condition
// holds.
constexpr int kWaitMs = 15000;
const QDate kToday(2026, 3, 20); // a Friday, nine days before summer time starts
// Category whose messages LogCapture collects. The failure tests expect exactly one line in it,
// starting with "Fehler Urlaub-Load: ".
const QString kLogCategory = u"quorvel.app.vacation"_s;

// Builds the form rows' expected instants in UTC.
QDateTime utc(int y, int m, int d, int h, int min, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

// The backend of every test: the sample technician signed in, the clock fixed.
struct Rig {
    // Declared first because the window below is built from its api, and members are constructed
    // in declaration order.
    test::ApiBackend backend;
    test::ShellWindow window{QSize(800, 900), backend.api};
    // Fixes the app clock at 10:00 on kToday for the Rig's lifetime, which fixes the picker window
    // and the current year.
    toolkit::ScopedClock clock{QDateTime(kToday, QTime(10, 0))};
    // Text of each snack bar shown, in order, filled by the connection made in the constructor.
    QStringList snackBars;

    Rig() {
        // Installs the backend's app side as the platform before any screen is built. The
        // destructor installs null so the next test starts without it.
        app::Platform::install(backend.hub.appSide());
        // Keeps the development server's today equal to the fixed clock's date.
        backend.server.data().setToday(kToday);
        backend.signInAs(QString::fromLatin1(devserver::seed::kTechnicianId));
        // The navigator is the context object, so this connection ends together with it.
        QObject::connect(window.navigator()->snackBars(), &toolkit::SnackBarHost::snackBarShown,
                         window.navigator(),
                         [this](toolkit::SnackBar *bar) { snackBars.append(bar->text()); });
    }
    ~Rig() { app::Platform::install(nullptr); }

    toolkit::Navigator *navigator() const { return window.navigator(); }
    // Returns the sample technician's account from the server's data; tests set its holidayDays
    // before a load or read its id.
    devserver::DevAccount *technician() {
        return backend.server.data().accountById(QString::fromLatin1(devserver::seed::kTechnicianId));
    }
    // Filters the recorded requests to one path by HTTP method, keeping the recorded order, so GET
    // and POST to /holiday are counted apart.
    QList<devserver::RecordedRequest> requests(const QByteArray &method, const QString &path) const {
        QList<devserver::RecordedRequest> found;
        for (const devserver::RecordedRequest &r : backend.server.requestsTo(path))
            if (r.method == method)
                found.append(r);
        return found;
    }
};

// Shows the day's month first so the grid holds a cell for it. A missing or disabled cell fails
// with the ISO date in the message; QVERIFY2 then returns from this helper only.
void clickDay(DatePickerDialog *dialog, const QDate &day) {
    dialog->showMonth(day);
    toolkit::DayCell *cell = dialog->grid()->cell(day);
    QVERIFY2(cell && cell->isEnabled(), qPrintable(day.toString(Qt::ISODate)));
    QTest::mouseClick(cell, Qt::LeftButton);
}

// Opens the form's picker by its field and chooses first..last.
void choosePeriod(VacationRequestScreen *form, const QDate &first, const QDate &last) {
    // The click opens the picker, which open(form) then finds.
    QTest::mouseClick(form->findChild<QPushButton *>(u"periodField"_s), Qt::LeftButton);
    DatePickerDialog *dialog = DatePickerDialog::open(form);
    QVERIFY(dialog);
    clickDay(dialog, first);
    clickDay(dialog, last);
    // The dialog closes and the period arrives only after the event loop runs, which is why both
    // checks below use QTRY.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!DatePickerDialog::open(form));
    QTRY_VERIFY(form->period().has_value());
}

// One request of a served list.
struct Served {
    QString id;
    // First and last day; servedJson turns them into the local start of the first day and 23:59:59
    // local on the last.
    QDate first;
    QDate last;
    std::optional<QString> type; // none: the key is left out
    QString status;
    bool thisYear = true; // also in the answer of /holiday/year/<year>
};

// Builds one request the way the backend serves it, owned by the technician. Duration is always 0.
QJsonObject servedJson(const Served &s) {
    QJsonObject json{{u"id"_s, s.id},
                     {u"accountId"_s, QString::fromLatin1(devserver::seed::kTechnicianId)},
                     {u"start"_s, s.first.startOfDay().toMSecsSinceEpoch()},
                     {u"end"_s, QDateTime(s.last, QTime(23, 59, 59)).toMSecsSinceEpoch()},
                     {u"duration"_s, 0},
                     {u"status"_s, s.status}};
    // A missing key, rather than an empty string, is the case the rows with no type cover; the
    // list shows such a request as Urlaub.
    if (s.type)
        json.insert(u"type"_s, *s.type);
    return json;
}

// Overrides the answers for both list paths. /holiday gets every request and /holiday/year/2026
// only those with thisYear, so a thisYear false row is listed but not counted.
void serve(Rig &rig, const QList<Served> &requests) {
    QJsonArray own;
    QJsonArray year;
    for (const Served &s : requests) {
        own.append(servedJson(s));
        if (s.thisYear)
            year.append(servedJson(s));
    }
    rig.backend.server.answerWith(u"/holiday"_s, 200, QJsonDocument(own).toJson(QJsonDocument::Compact));
    rig.backend.server.answerWith(u"/holiday/year/2026"_s, 200,
                                  QJsonDocument(year).toJson(QJsonDocument::Compact));
}

// The stored-copy form, which is the served objects without accountId. Putting it into secure
// storage under vacation_cache starts a test with a copy.
QString cacheText(const QList<Served> &requests) {
    QJsonArray list;
    for (const Served &s : requests) {
        QJsonObject json = servedJson(s);
        json.remove(u"accountId"_s);
        list.append(json);
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// One role of the listed requests, in list order.
QStringList rowTexts(VacationPlannerScreen *planner, int role) {
    // Reads column 0 of each row for one role as text, so a test can compare a whole column at
    // once.
    QStringList found;
    const QAbstractItemModel *model = planner->listModel();
    for (int row = 0; row < model->rowCount(); ++row)
        found.append(model->index(row, 0).data(role).toString());
    return found;
}

QString labelText(QWidget *root, const QString &objectName) {
    auto *label = root->findChild<QLabel *>(objectName);
    return label ? label->text() : u"<none>"_s;
}

// A new planner whose list model Qt's model tester checks through every load and reload.
VacationPlannerScreen *newPlanner(Rig &rig) {
    auto *planner = new VacationPlannerScreen(rig.backend.api);
    // The tester is a child of the model, so it lives exactly as long as the model. In QtTest
    // mode, any model rule it sees broken fails the running test.
    new QAbstractItemModelTester(planner->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 planner->listModel());
    return planner;
}

// The planner shown as the page above a first page, after its first load.
VacationPlannerScreen *showPlanner(Rig &rig, bool expectOk = true) {
    // A blank first page makes the planner a pushed page that pop can close.
    rig.window.show(new QWidget);
    VacationPlannerScreen *planner = newPlanner(rig);
    // The spy is attached before the push so a loadFinished emitted during the push is not missed.
    QSignalSpy finished(planner, &VacationPlannerScreen::loadFinished);
    rig.navigator()->push(planner, toolkit::ResultCallback());
    // Returns nullptr on timeout, or when the first loadFinished flag differs from expectOk, and
    // callers QVERIFY the result. So showPlanner(rig, false) succeeds only if the first load
    // reports failure.
    if (!finished.wait(kWaitMs))
        return nullptr;
    if (finished.first().first().toBool() != expectOk)
        return nullptr;
    // Lets pending events and layout run so that list geometry and visibility are final.
    test::settle();
    return planner;
}

} // namespace

class TestVacationScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formSendsPeriodAndType_data();
    void formSendsPeriodAndType();
    void formNeedsAPeriod();
    void formPickerWindowWithoutPreselection();
    void formFailureKeepsInputs();
    void formBusyWhileSending();

    void plannerCountsAndLists_data();
    void plannerCountsAndLists();
    void plannerShowsCopyFirst();
    void plannerOneFailingLoadAppliesNothing_data();
    void plannerOneFailingLoadAppliesNothing();
    void plannerWithoutCopyShowsEmptyState();
    void plannerReloadsWhenFormCloses();
    void plannerRefreshes();
    void plannerClosedDuringLoad();
};

// The expected UTC instants match Berlin offsets: UTC+2 in June, UTC+1 at the new year, and a
// change inside the March and October rows. These rows hold only when the local zone gives those
// offsets.
void TestVacationScreens::formSendsPeriodAndType_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDateTime>("start"); // UTC, worked out by hand
    QTest::addColumn<QDateTime>("end");
    QTest::newRow("one day in June, preselected type")
        << QDate(2026, 6, 10) << QDate(2026, 6, 10) << u"Erholungsurlaub"_s << u"NORMAL"_s
        << utc(2026, 6, 9, 22, 0) << utc(2026, 6, 10, 21, 59, 59);
    QTest::newRow("across the spring change, special leave")
        << QDate(2026, 3, 27) << QDate(2026, 3, 30) << u"Sonderurlaub"_s << u"SPECIAL"_s
        << utc(2026, 3, 26, 23, 0) << utc(2026, 3, 30, 21, 59, 59);
    QTest::newRow("across the autumn change")
        << QDate(2026, 10, 23) << QDate(2026, 10, 26) << u"Erholungsurlaub"_s << u"NORMAL"_s
        << utc(2026, 10, 22, 22, 0) << utc(2026, 10, 26, 22, 59, 59);
    QTest::newRow("across new year") << QDate(2026, 12, 30) << QDate(2027, 1, 4) << u"Sonderurlaub"_s
                                     << u"SPECIAL"_s << utc(2026, 12, 29, 23, 0)
                                     << utc(2027, 1, 4, 22, 59, 59);
}

void TestVacationScreens::formSendsPeriodAndType() {
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, label);
    QFETCH(QString, type);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    Rig rig;
    rig.window.show(new QWidget);
    auto *form = new VacationRequestScreen(rig.backend.api);
    QPointer<VacationRequestScreen> alive(form);
    // The task finishes with the form's result once the form is closed.
    QCoro::Task<QVariant> closed = rig.navigator()->push(form);
    // Before a period is chosen, the field shows the placeholder text.
    QCOMPARE(form->findChild<QPushButton *>(u"periodField"_s)->text(), u"Datum auswählen"_s);

    choosePeriod(form, first, last);
    // After a choice the field shows both days as dd.MM.yy, e.g. 27.03.26 - 30.03.26.
    QCOMPARE(form->findChild<QPushButton *>(u"periodField"_s)->text(),
             first.toString(u"dd.MM.yy"_s) % u" - " % last.toString(u"dd.MM.yy"_s));
    auto *typeField = form->findChild<QComboBox *>(u"typeField"_s);
    // The form preselects Erholungsurlaub, so the first row sends NORMAL without changing the
    // type.
    QCOMPARE(typeField->currentText(), u"Erholungsurlaub"_s);
    typeField->setCurrentText(label);
    QCOMPARE(form->typeLabel(), label);

    QTest::mouseClick(form->findChild<QPushButton *>(u"submitButton"_s), Qt::LeftButton);
    // Closed without a value, after the message.
    QVERIFY(!test::await(std::move(closed), kWaitMs).isValid());
    // Exactly one snack bar appears, the success message, and it is held for 4000 ms.
    QCOMPARE(rig.snackBars, QStringList{u"Urlaubsantrag erfolgreich gesendet!"_s});
    QCOMPARE(rig.navigator()->snackBars()->current()->durationMs(), 4000);

    const QList<devserver::RecordedRequest> sent = rig.requests("POST", u"/holiday"_s);
    // One POST only, whose body holds exactly start, end and type. The raw bytes must begin with
    // the start key; the parsed object cannot show key order because QJsonObject keeps its keys
    // sorted.
    QCOMPARE(sent.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
    QCOMPARE(body.keys().size(), 3);
    QVERIFY(sent.first().body.startsWith("{\"start\":"));
    // JSON numbers parse as double. Millisecond timestamps of this size are exact in a double, so
    // the cast back to qint64 loses nothing.
    QCOMPARE(qint64(body.value(u"start"_s).toDouble()), start.toMSecsSinceEpoch());
    QCOMPARE(qint64(body.value(u"end"_s).toDouble()), end.toMSecsSinceEpoch());
    QCOMPARE(body.value(u"type"_s).toString(), type);
    // The backend holds it as a new request of this employee.
    const devserver::DevVacation &stored = rig.backend.server.data().business().vacations.last();
    // The stored request belongs to the signed-in technician and carries the type code, not the
    // label.
    QCOMPARE(stored.accountId, rig.technician()->id);
    QCOMPARE(stored.type, type);
}

// With no period, submit stays disabled for both types. A direct call of submitVacationRequest
// must also send nothing, so the guard cannot rest on the button alone.
void TestVacationScreens::formNeedsAPeriod() {
    Rig rig;
    rig.window.show(new QWidget);
    auto *form = new VacationRequestScreen(rig.backend.api);
    rig.navigator()->push(form, toolkit::ResultCallback());
    auto *submit = form->findChild<QPushButton *>(u"submitButton"_s);
    for (const QString &label : {u"Erholungsurlaub"_s, u"Sonderurlaub"_s}) {
        form->findChild<QComboBox *>(u"typeField"_s)->setCurrentText(label);
        QVERIFY(!submit->isEnabled());
        QTest::mouseClick(submit, Qt::LeftButton);
        // Awaited so that any send it might start would complete before the POST count below.
        test::await(form->submitVacationRequest());
    }
    test::settle();
    QCOMPARE(rig.requests("POST", u"/holiday"_s).size(), 0);
    QCOMPARE(rig.navigator()->currentPage(), form);
}

void TestVacationScreens::formPickerWindowWithoutPreselection() {
    Rig rig;
    rig.window.show(new QWidget);
    auto *form = new VacationRequestScreen(rig.backend.api);
    rig.navigator()->push(form, toolkit::ResultCallback());
    choosePeriod(form, QDate(2026, 4, 6), QDate(2026, 4, 10));
    // The two days chosen above, which a later cancel must leave in place.
    const toolkit::DateRange chosen{QDate(2026, 4, 6), QDate(2026, 4, 10)};
    QCOMPARE(*form->period(), chosen);

    // Open again: no preselection, today to today + 365 days.
    QTest::mouseClick(form->findChild<QPushButton *>(u"periodField"_s), Qt::LeftButton);
    DatePickerDialog *dialog = DatePickerDialog::open(form);
    QVERIFY(dialog);
    QVERIFY(!dialog->selection());
    // For kToday, 20 Mar 2026, the window runs to 20 Mar 2027. The day before and day 366 are not
    // selectable, and yesterday's cell is disabled.
    QCOMPARE(dialog->firstDate(), kToday);
    QCOMPARE(dialog->lastDate(), kToday.addDays(365));
    QVERIFY(!dialog->isSelectable(kToday.addDays(-1)));
    QVERIFY(!dialog->isSelectable(kToday.addDays(366)));
    QVERIFY(!dialog->grid()->cell(kToday.addDays(-1))->isEnabled());
    // The brand colour, its lighter shade for the band in the light theme.
    const QColor primary = toolkit::currentTheme().colors.primary;
    QCOMPARE(dialog->grid()->colors().primary, primary);
    // The range band uses the primary colour at 20 % opacity.
    QCOMPARE(dialog->grid()->colors().secondary, toolkit::withOpacity(primary, 0.20));

    // A cancel keeps the earlier period.
    clickDay(dialog, QDate(2026, 5, 4));
    // Cancel discards the click on 4 May instead of applying it.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!DatePickerDialog::open(form));
    // Lets any late change from the cancelled dialog arrive before the period is checked.
    test::settle();
    QCOMPARE(*form->period(), chosen);
}

void TestVacationScreens::formFailureKeepsInputs() {
    Rig rig;
    rig.window.show(new QWidget);
    auto *form = new VacationRequestScreen(rig.backend.api);
    QCoro::Task<QVariant> closed = rig.navigator()->push(form);
    choosePeriod(form, QDate(2026, 4, 6), QDate(2026, 4, 10));
    form->findChild<QComboBox *>(u"typeField"_s)->setCurrentText(u"Sonderurlaub"_s);
    // From here /holiday answers 409 with a message. The count taken next lets the resend be shown
    // to store exactly one request.
    rig.backend.server.answerWith(u"/holiday"_s, 409, R"({"message":"Zeitraum belegt"})");
    const qsizetype before = rig.backend.server.data().business().vacations.size();

    test::await(form->submitVacationRequest());
    // A failure shows one snack bar starting with "Fehler beim Senden: " and keeps the form open
    // and not busy. Type, period and an enabled submit stay as they were, so the same request can
    // be sent again.
    QCOMPARE(rig.snackBars.size(), 1);
    QVERIFY2(rig.snackBars.first().startsWith(u"Fehler beim Senden: "), qPrintable(rig.snackBars.first()));
    QCOMPARE(rig.navigator()->currentPage(), form);
    QVERIFY(!form->isBusy());
    QCOMPARE(form->typeLabel(), u"Sonderurlaub"_s);
    QCOMPARE(*form->period(), (toolkit::DateRange{QDate(2026, 4, 6), QDate(2026, 4, 10)}));
    QVERIFY(form->findChild<QPushButton *>(u"submitButton"_s)->isEnabled());

    // Sent again, it goes through once.
    rig.backend.server.clearFaults();
    QTest::mouseClick(form->findChild<QPushButton *>(u"submitButton"_s), Qt::LeftButton);
    QVERIFY(!test::await(std::move(closed), kWaitMs).isValid());
    // Both POSTs are recorded, the refused one and the accepted one, but only the second adds to
    // the stored vacations.
    QCOMPARE(rig.requests("POST", u"/holiday"_s).size(), 2);
    QCOMPARE(rig.backend.server.data().business().vacations.size(), before + 1);
    QCOMPARE(rig.backend.server.data().business().vacations.last().type, u"SPECIAL"_s);
}

void TestVacationScreens::formBusyWhileSending() {
    Rig rig;
    rig.window.show(new QWidget);
    auto *form = new VacationRequestScreen(rig.backend.api);
    rig.navigator()->push(form, toolkit::ResultCallback());
    choosePeriod(form, QDate(2026, 4, 6), QDate(2026, 4, 6));
    // Holding the POST keeps the form in its sending state long enough to inspect it.
    rig.backend.server.holdRequests(u"/holiday"_s);
    auto *submit = form->findChild<QPushButton *>(u"submitButton"_s);
    QTest::mouseClick(submit, Qt::LeftButton);
    // While sending, the form is busy: submit is disabled with its text cleared, a 20×20 spinner
    // shows, and the period field is locked.
    QVERIFY(form->isBusy());
    QVERIFY(!submit->isEnabled());
    QVERIFY(submit->text().isEmpty());
    auto *spinner = form->findChild<toolkit::Spinner *>(u"submitSpinner"_s);
    QVERIFY(spinner->isVisible());
    QCOMPARE(spinner->sizeHint(), QSize(20, 20));
    QVERIFY(!form->findChild<QPushButton *>(u"periodField"_s)->isEnabled());
    // Waits until the POST has reached the server, so the release below has a request to answer.
    QTRY_COMPARE_WITH_TIMEOUT(rig.backend.server.heldRequestCount(), 1, kWaitMs);

    // clearFaults runs first because it would also drop the 502 set after it. The held POST is
    // then answered with 502.
    rig.backend.server.clearFaults();
    rig.backend.server.answerWith(u"/holiday"_s, 502);
    rig.backend.server.releaseHeldRequests();
    // After the failure, busy ends, the button text and enabled state return and the spinner
    // hides. The form stays on top and shows the error snack bar.
    QTRY_VERIFY_WITH_TIMEOUT(!form->isBusy(), kWaitMs);
    QVERIFY(submit->isEnabled());
    QCOMPARE(submit->text(), u"Antrag absenden"_s);
    QVERIFY(!spinner->isVisible());
    QCOMPARE(rig.navigator()->currentPage(), form);
    QVERIFY(rig.snackBars.value(0).startsWith(u"Fehler beim Senden: "));
}

// Days count Monday to Friday only. Planned days come from the year list, for type exactly NORMAL
// and status not exactly REJECTED, while every own request is listed whatever its type or status.
void TestVacationScreens::plannerCountsAndLists_data() {
    QTest::addColumn<QList<Served>>("served");
    QTest::addColumn<int>("holidayDays");
    QTest::addColumn<int>("planned");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QStringList>("chips");
    const QDate friday(2026, 5, 15);
    const QDate monday(2026, 5, 18);
    const QString normal = u"NORMAL"_s;
    QTest::newRow("NORMAL Friday to Monday")
        << QList<Served>{{u"a"_s, friday, monday, normal, u"NEW"_s}} << 28 << 2
        << QStringList{u"2 Tage • Erholungsurlaub"_s} << QStringList{u"Eingereicht"_s};
    // Status exactly REJECTED drops the request from planned days, giving 0, yet the row is still
    // listed with the Abgelehnt chip.
    QTest::newRow("REJECTED") << QList<Served>{{u"a"_s, friday, monday, normal, u"REJECTED"_s}} << 28 << 0
                              << QStringList{u"2 Tage • Erholungsurlaub"_s} << QStringList{u"Abgelehnt"_s};
    // Lower-case rejected also shows the Abgelehnt chip, but it still counts 2 days because the
    // count matches the status exactly.
    QTest::newRow("rejected in lower case counts")
        << QList<Served>{{u"a"_s, friday, monday, normal, u"rejected"_s}} << 28 << 2
        << QStringList{u"2 Tage • Erholungsurlaub"_s} << QStringList{u"Abgelehnt"_s};
    // Other types, and a missing type, are listed with their own labels and counted as 0; a
    // missing type reads Urlaub.
    QTest::newRow("other types listed, not counted")
        << QList<Served>{{u"s"_s, friday, monday, u"SPECIAL"_s, u"APPROVED"_s},
                         {u"u"_s, friday, monday, u"UNPAID"_s, u"PENDING"_s},
                         {u"n"_s, friday, monday, std::nullopt, u"NEW"_s}}
        << 28 << 0
        << QStringList{u"2 Tage • Sonderurlaub"_s, u"2 Tage • Unbezahlter Urlaub"_s, u"2 Tage • Urlaub"_s}
        << QStringList{u"Genehmigt"_s, u"In Prüfung"_s, u"Eingereicht"_s};
    // The 2025 request has thisYear false, so only /holiday serves it. It is listed with 5 days,
    // Monday 4 to Friday 8 Aug 2025, but not counted.
    QTest::newRow("last year's listed, not counted")
        << QList<Served>{{u"now"_s, friday, monday, normal, u"APPROVED"_s},
                         {u"old"_s, QDate(2025, 8, 4), QDate(2025, 8, 8), normal, u"APPROVED"_s, false}}
        << 28 << 2 << QStringList{u"2 Tage • Erholungsurlaub"_s, u"5 Tage • Erholungsurlaub"_s}
        << QStringList{u"Genehmigt"_s, u"Genehmigt"_s};
    // An unknown status appears as its raw code on the chip and still counts toward planned days.
    QTest::newRow("unknown status shown raw")
        << QList<Served>{{u"a"_s, friday, monday, normal, u"CANCELLED"_s}} << 28 << 2
        << QStringList{u"2 Tage • Erholungsurlaub"_s} << QStringList{u"CANCELLED"_s};
    // 5 Jan to 19 Feb 2026 is six full weeks plus Monday to Thursday, 34 days. The rest is then 30
    // − 34 = −4, shown as "-4 Tage" and not clipped at zero.
    QTest::newRow("30 entitled, 34 planned")
        << QList<Served>{{u"a"_s, QDate(2026, 1, 5), QDate(2026, 2, 19), normal, u"APPROVED"_s}} << 30 << 34
        << QStringList{u"34 Tage • Erholungsurlaub"_s} << QStringList{u"Genehmigt"_s};
}

void TestVacationScreens::plannerCountsAndLists() {
    QFETCH(QList<Served>, served);
    QFETCH(int, holidayDays);
    QFETCH(int, planned);
    QFETCH(QStringList, details);
    QFETCH(QStringList, chips);
    Rig rig;
    // Set on the account before the load, so the planner's total comes from it.
    rig.technician()->holidayDays = holidayDays;
    serve(rig, served);
    VacationPlannerScreen *planner = showPlanner(rig);
    QVERIFY(planner);

    QCOMPARE(planner->totalDays(), holidayDays);
    QCOMPARE(planner->plannedDays(), planned);
    const int remaining = holidayDays - planned;
    QCOMPARE(labelText(planner, u"remainingValue"_s), QString::number(remaining) % u" Tage");
    QCOMPARE(labelText(planner, u"totalValue"_s), QString::number(holidayDays));
    QCOMPARE(labelText(planner, u"plannedValue"_s), QString::number(planned));
    QCOMPARE(labelText(planner, u"restValue"_s), QString::number(remaining));

    // Every own request is listed, in the order received, each row on the page.
    toolkit::CardListView *list = planner->listView();
    QVERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), served.size());
    for (int row = 0; row < served.size(); ++row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // Every row has a height and ends above the list's bottom edge, so all rows fit on the
        // page without scrolling.
        QVERIFY(rect.height() > 0 && rect.bottom() < list->height());
    }
    QCOMPARE(rowTexts(planner, app::VacationRequestListModel::DetailsRole), details);
    QCOMPARE(rowTexts(planner, app::VacationRequestListModel::StatusLabelRole), chips);
    QStringList periods;
    for (const Served &s : served)
        periods.append(s.first.toString(u"dd.MM.yy"_s) % u" - " % s.last.toString(u"dd.MM.yy"_s));
    QCOMPARE(rowTexts(planner, app::VacationRequestListModel::PeriodRole), periods);
    for (int i = 0; i < served.size(); ++i) {
        const QModelIndex row = list->model()->index(i, 0);
        // The row's colour is carried as an RGBA integer and must equal vacationStatusColor of the
        // served status.
        QCOMPARE(QColor::fromRgba(row.data(app::VacationRequestListModel::StatusColorRole).toUInt()),
                 QColor::fromRgba(app::vacationStatusColor(served.at(i).status)));
    }
    QVERIFY(!planner->findChild<QWidget *>(u"emptyState"_s)->isVisible());

    // The copy holds the own list in its stored form.
    const QString stored = rig.backend.secureStorage.values.value(u"vacation_cache"_s);
    const QJsonArray copy = QJsonDocument::fromJson(stored.toUtf8()).array();
    QCOMPARE(copy.size(), served.size());
    for (int i = 0; i < copy.size(); ++i) {
        QCOMPARE(copy.at(i).toObject().value(u"id"_s).toString(), served.at(i).id);
        QCOMPARE(copy.at(i).toObject().value(u"type"_s).toString(), served.at(i).type.value_or(u"Urlaub"_s));
    }
}

void TestVacationScreens::plannerShowsCopyFirst() {
    Rig rig;
    test::LogCapture log;
    const QList<Served> cached{
        {u"cached"_s, QDate(2026, 4, 6), QDate(2026, 4, 10), u"NORMAL"_s, u"APPROVED"_s}};
    // Seeds the stored copy and holds /auth/me, so the load cannot finish while the copy is on
    // screen.
    rig.backend.secureStorage.values.insert(u"vacation_cache"_s, cacheText(cached));
    rig.backend.server.holdRequests(u"/auth/me"_s);
    rig.window.show(new QWidget);
    VacationPlannerScreen *planner = newPlanner(rig);
    // Both spies are attached before the push so that emissions during it are caught.
    QSignalSpy copyRead(planner, &VacationPlannerScreen::copyRead);
    QSignalSpy finished(planner, &VacationPlannerScreen::loadFinished);
    rig.navigator()->push(planner, toolkit::ResultCallback());
    QVERIFY(copyRead.wait(kWaitMs));
    // True here means the copy was read and shown before any answer: one cached row, no spinner,
    // and remaining 0.
    QCOMPARE(copyRead.first().first().toBool(), true);
    test::settle();
    QVERIFY(!planner->isLoading());
    QCOMPARE(planner->requests().size(), 1);
    QCOMPARE(planner->requests().first().id, u"cached"_s);
    QCOMPARE(rowTexts(planner, app::VacationRequestListModel::DetailsRole),
             QStringList{u"5 Tage • Erholungsurlaub"_s});
    QVERIFY(!planner->findChild<toolkit::Spinner *>(u"listSpinner"_s)->isVisible());
    QCOMPARE(labelText(planner, u"remainingValue"_s), u"0 Tage"_s);

    // The backend never answers well: the copy stays, silently, with 0 / 0 / 0.
    QTRY_COMPARE_WITH_TIMEOUT(rig.backend.server.heldRequestCount(), 1, kWaitMs);
    // A GET cut off is sent once more by the network layer; that one fails.
    rig.backend.server.clearFaults();
    rig.backend.server.answerWith(u"/auth/me"_s, 502);
    rig.backend.server.releaseHeldRequests();
    QVERIFY(finished.wait(kWaitMs));
    // The load reports failure. The copy stays, all three figures stay 0, no snack bar appears,
    // and the single log line leaves out the stored access token.
    QCOMPARE(finished.first().first().toBool(), false);
    test::settle();
    QCOMPARE(planner->requests().size(), 1);
    QCOMPARE(labelText(planner, u"totalValue"_s), u"0"_s);
    QCOMPARE(labelText(planner, u"plannedValue"_s), u"0"_s);
    QCOMPARE(labelText(planner, u"restValue"_s), u"0"_s);
    QVERIFY(rig.snackBars.isEmpty());
    const QStringList lines = log.messages(kLogCategory);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(u"Fehler Urlaub-Load: "), qPrintable(lines.first()));
    QVERIFY(!lines.first().contains(rig.backend.secureStorage.values.value(u"access_token"_s)));
}

void TestVacationScreens::plannerOneFailingLoadAppliesNothing_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("malformed");
    // Six rows: each of the three load paths either answers 500 with a message or answers with a
    // body that is not JSON.
    for (const QString &path : {u"/auth/me"_s, u"/holiday/year/2026"_s, u"/holiday"_s}) {
        QTest::addRow("%s status 500", qPrintable(path)) << path << false;
        QTest::addRow("%s not JSON", qPrintable(path)) << path << true;
    }
}

void TestVacationScreens::plannerOneFailingLoadAppliesNothing() {
    QFETCH(QString, path);
    QFETCH(bool, malformed);
    Rig rig;
    test::LogCapture log;
    const QList<Served> cached{
        {u"cached"_s, QDate(2026, 4, 6), QDate(2026, 4, 10), u"NORMAL"_s, u"APPROVED"_s}};
    const QString copy = cacheText(cached);
    rig.backend.secureStorage.values.insert(u"vacation_cache"_s, copy);
    // The other two answer well; had they been applied, the figures and list would show it.
    serve(rig, {{u"x"_s, QDate(2026, 5, 15), QDate(2026, 5, 18), u"NORMAL"_s, u"NEW"_s},
                {u"y"_s, QDate(2026, 6, 1), QDate(2026, 6, 5), u"NORMAL"_s, u"NEW"_s}});
    // The chosen path's answer replaces the one serve set just above.
    if (malformed)
        rig.backend.server.answerMalformed(path);
    else
        rig.backend.server.answerWith(path, 500, R"({"message":"kaputt"})");

    // The load must report failure. The cached request stays the only one, total and planned stay
    // 0, and the stored copy still equals the seeded text, so neither good answer was applied or
    // stored.
    VacationPlannerScreen *planner = showPlanner(rig, false);
    QVERIFY(planner);
    QCOMPARE(planner->requests().size(), 1);
    QCOMPARE(planner->requests().first().id, u"cached"_s);
    QCOMPARE(planner->totalDays(), 0);
    QCOMPARE(planner->plannedDays(), 0);
    QCOMPARE(labelText(planner, u"remainingValue"_s), u"0 Tage"_s);
    QCOMPARE(planner->listModel()->rowCount(), 1);
    QCOMPARE(rig.backend.secureStorage.values.value(u"vacation_cache"_s), copy);
    QVERIFY(rig.snackBars.isEmpty());
    QCOMPARE(log.messages(kLogCategory).size(), 1);
    QVERIFY(log.messages(kLogCategory).first().startsWith(u"Fehler Urlaub-Load: "));
}

void TestVacationScreens::plannerWithoutCopyShowsEmptyState() {
    Rig rig;
    // There is no stored copy, and /holiday fails with 503.
    rig.backend.server.answerWith(u"/holiday"_s, 503);
    VacationPlannerScreen *planner = showPlanner(rig, false);
    QVERIFY(planner);
    QVERIFY(!planner->isLoading());
    QVERIFY(!planner->findChild<toolkit::Spinner *>(u"listSpinner"_s)->isVisible());
    // After the failed load, the empty state shows in place of the list, with the spinner hidden
    // and the figures at 0.
    QVERIFY(planner->findChild<QWidget *>(u"emptyState"_s)->isVisible());
    QVERIFY(!planner->listView()->isVisible());
    QCOMPARE(labelText(planner, u"emptyTitle"_s), u"Keine Anträge vorhanden"_s);
    QCOMPARE(labelText(planner, u"emptyHint"_s),
             u"Stelle deinen ersten Urlaubsantrag – er erscheint dann hier."_s);
    QCOMPARE(labelText(planner, u"remainingValue"_s), u"0 Tage"_s);
    QCOMPARE(labelText(planner, u"restValue"_s), u"0"_s);
}

void TestVacationScreens::plannerReloadsWhenFormCloses() {
    Rig rig;
    VacationPlannerScreen *planner = showPlanner(rig);
    QVERIFY(planner);
    const QList<app::VacationRequest> before = planner->requests();
    QCOMPARE(rig.requests("GET", u"/holiday"_s).size(), 1);

    // Closed without sending: a reload all the same.
    QSignalSpy finished(planner, &VacationPlannerScreen::loadFinished);
    QTest::mouseClick(planner->findChild<QPushButton *>(u"requestButton"_s), Qt::LeftButton);
    auto *form = qobject_cast<VacationRequestScreen *>(rig.navigator()->currentPage());
    QVERIFY(form);
    // Pops the form without a result.
    QVERIFY(rig.navigator()->pop());
    QVERIFY(finished.wait(kWaitMs));
    // Each of the three paths has now been fetched twice, once on the first show and once on
    // return from the form.
    QCOMPARE(rig.requests("GET", u"/holiday"_s).size(), 2);
    QCOMPARE(rig.requests("GET", u"/holiday/year/2026"_s).size(), 2);
    QCOMPARE(rig.requests("GET", u"/auth/me"_s).size(), 2);

    // Sent: the message stays on the planner, which lists the new request.
    QTest::mouseClick(planner->findChild<QPushButton *>(u"requestButton"_s), Qt::LeftButton);
    form = qobject_cast<VacationRequestScreen *>(rig.navigator()->currentPage());
    QVERIFY(form);
    choosePeriod(form, QDate(2026, 7, 3), QDate(2026, 7, 6));
    // After a send, the form closes on its own and the planner reloads. The success snack bar is
    // still current over the planner.
    QTest::mouseClick(form->findChild<QPushButton *>(u"submitButton"_s), Qt::LeftButton);
    QVERIFY(finished.wait(kWaitMs));
    QCOMPARE(rig.navigator()->currentPage(), planner);
    QCOMPARE(rig.navigator()->snackBars()->current()->text(), u"Urlaubsantrag erfolgreich gesendet!"_s);
    QCOMPARE(planner->requests().size(), before.size() + 1);
    test::settle();
    QVERIFY(rowTexts(planner, app::VacationRequestListModel::PeriodRole).contains(u"03.07.26 - 06.07.26"_s));
}

void TestVacationScreens::plannerRefreshes() {
    Rig rig;
    VacationPlannerScreen *planner = showPlanner(rig);
    QVERIFY(planner);
    const int planned = planner->plannedDays();
    // A new approved request of this year appears on the next pull.
    devserver::DevVacation added;
    added.id = u"pulled"_s;
    added.accountId = rig.technician()->id;
    added.start = QDate(2026, 9, 7).startOfDay().toMSecsSinceEpoch();
    added.end = QDateTime(QDate(2026, 9, 11), QTime(23, 59, 59)).toMSecsSinceEpoch();
    added.type = u"NORMAL"_s;
    added.status = u"APPROVED"_s;
    rig.backend.server.data().business().vacations.append(added);

    toolkit::PullToRefreshArea *area = planner->scrollArea();
    QVERIFY(area);
    // refresh() gives an awaitable that finishes when its reload has finished.
    test::await(area->refresh(), kWaitMs);
    QCOMPARE(planner->plannedDays(), planned + 5);
    QCOMPARE(rig.requests("GET", u"/holiday"_s).size(), 2);
    test::settle();
    QVERIFY(rowTexts(planner, app::VacationRequestListModel::IdRole).contains(u"pulled"_s));

    // The app bar's button loads as well; a request gone from the backend leaves the list.
    rig.backend.server.data().business().vacations.removeLast();
    QSignalSpy finished(planner, &VacationPlannerScreen::loadFinished);
    QTest::mouseClick(planner->findChild<QAbstractButton *>(u"refreshButton"_s), Qt::LeftButton);
    QVERIFY(finished.wait(kWaitMs));
    // The third GET, after removeLast, brings planned days back to the first figure and drops the
    // pulled row.
    QCOMPARE(rig.requests("GET", u"/holiday"_s).size(), 3);
    QCOMPARE(planner->plannedDays(), planned);
    test::settle();
    QVERIFY(!rowTexts(planner, app::VacationRequestListModel::IdRole).contains(u"pulled"_s));
}

void TestVacationScreens::plannerClosedDuringLoad() {
    Rig rig;
    test::LogCapture log;
    // Holds the list request so the planner can be closed while its load is still running.
    rig.backend.server.holdRequests(u"/holiday"_s);
    rig.window.show(new QWidget);
    QPointer<VacationPlannerScreen> planner = newPlanner(rig);
    rig.navigator()->push(planner, toolkit::ResultCallback());
    QTRY_COMPARE_WITH_TIMEOUT(rig.backend.server.heldRequestCount(), 1, kWaitMs);
    QVERIFY(rig.navigator()->pop());
    // Lets deferred deletion run, so the QPointer is null before any answer arrives.
    test::settle();
    QVERIFY(planner.isNull());
    // The late failure reaches only the log; nothing touches the closed screen.
    rig.backend.server.clearFaults();
    rig.backend.server.answerWith(u"/holiday"_s, 502);
    rig.backend.server.releaseHeldRequests();
    QTRY_VERIFY_WITH_TIMEOUT(!log.messages(kLogCategory).isEmpty(), kWaitMs);
    QVERIFY(log.messages(kLogCategory).first().startsWith(u"Fehler Urlaub-Load: "));
    // Nothing was written under vacation_cache, since no load in this test succeeded.
    QVERIFY(!rig.backend.secureStorage.values.contains(u"vacation_cache"_s));
}

QTEST_MAIN(TestVacationScreens)
#include "tst_vacation_screens.moc"
