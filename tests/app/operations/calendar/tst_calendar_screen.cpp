// The calendar page through its widgets: loading from the devserver, the
// layouts by width, the arrow keys on the month grid, the day panel's texts,
// the override dialog's requests and failures, and the concept card.

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/core/platform/platform.h"
#include "app/operations/calendar/bae_concept_card.h"
#include "app/operations/calendar/bae_override_dialog.h"
#include "app/operations/calendar/bae_override_rules.h"
#include "app/operations/calendar/calendar_day_panel.h"
#include "app/operations/calendar/calendar_month_view.h"
#include "app/operations/calendar/calendar_screen.h"
#include "app/operations/calendar/calendar_state.h"
#include "app/operations/calendar/calendar_toolbar.h"
#include "devserver/dev_data.h"
#include "devserver/sample_data.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/overlay.h"
#include "toolkit/navigation/snack_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/date_picker.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "tests/app/operations/calendar/calendar_fixtures.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"

using namespace quorvel;
using namespace quorvel::app;
using test::dayEntry;
using test::technician;

namespace {

// A generous timeout for pages that load through the dev server rather than from in-memory
// fixtures.
constexpr int kWait = 10000;
// The snack bar text the dialog shows for a BAE outside its range; the override rules header
// supplies it.
const QString kRangeMessage = QString::fromUtf16(kOverrideBaeRangeMessage);

// The throw happens when the coroutine first runs, so every attempt to open the store fails. The
// co_return is what makes the function a coroutine.
QCoro::Task<std::shared_ptr<Preferences>> noStore() {
    throw std::runtime_error("no store");
    co_return std::shared_ptr<Preferences>();
}

// A page over fixed data: Anna and Ben, a sick day and a meeting.
CalendarServices fixtureServices(QList<CalendarEntry> entries, QList<Account> accounts,
                                 std::optional<Account> signedIn = std::nullopt) {
    // Builds the services for a page with no server: fetches hand back copies of the given lists,
    // saves succeed without doing anything, and the store never opens, so the page always starts
    // from the defaults.
    CalendarServices s;
    s.source.fetchCalendar = [entries]() -> QCoro::Task<QList<CalendarEntry>> {
        QList<CalendarEntry> copy = entries;
        co_return copy;
    };
    s.source.fetchAccounts = [accounts]() -> QCoro::Task<QList<Account>> {
        QList<Account> copy = accounts;
        co_return copy;
    };
    s.saveBaeOverride = [](BaeOverride) -> QCoro::Task<> {
        co_return;
    };
    s.signedInAccount = [signedIn]() {
        return signedIn;
    };
    s.openPreferences = []() {
        return noStore();
    };
    return s;
}

// dayPanelTexts relies on these two: Ben shows 10 on a working day, and Anna is sick on the 11th.
QList<Account> fixtureAccounts() {
    return {technician(QStringLiteral("Anna"), QStringLiteral("Berg"), 12, 31, {}, QDate(2024, 6, 1)),
            technician(QStringLiteral("Ben"), QStringLiteral("Roth"), 10, 31, {}, QDate(2024, 6, 1))};
}

// Tuesday 11 March holds Anna's sick day and Saturday 15 March holds the meeting; Monday the 10th,
// the clock's day, holds neither.
QList<CalendarEntry> fixtureEntries() {
    return {dayEntry(QStringLiteral("SICK"), QStringLiteral("Krank | Anna Berg"), QDate(2025, 3, 11),
                     QDate(2025, 3, 11)),
            dayEntry(QStringLiteral("GENERAL"), QStringLiteral("Teammeeting"), QDate(2025, 3, 15),
                     QDate(2025, 3, 15))};
}

// The event is built by hand so that the auto-repeat flag can be set and a lone release can be
// sent, neither of which keyClick produces.
void sendKey(QWidget *target, QEvent::Type type, int key, bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestCalendarScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void loadsTheBackendsEntriesBesideThePlan();
    void overrideEntryOnlyWithBaeManage_data();
    void overrideEntryOnlyWithBaeManage();
    void layoutsByWidth();
    void arrowKeysOnTheGrid();
    void focusedDayOutsideTheRangeIsClamped();
    void dayPanelTexts();
    void emptyDayPanelKeepsItsLinesTogether();
    void overrideRequests_data();
    void overrideRequests();
    void overridePeriodPickers();
    void failedSaveAndFailedReload();
    void noTechniciansNoDialog();
    void conceptCard();
    void conceptCardTexts_data();
    void conceptCardTexts();

private:
    CalendarScreen *openPage(CalendarScreen *page);
    CalendarScreen *openBackendPage(const char *accountId);
    BaeOverrideDialog *openDialog(CalendarScreen *page);
    int requests(const QByteArray &method, const QString &path) const;
    QByteArray lastBody(const QByteArray &method, const QString &path) const;

    // m_snackBars records the text of every snack bar the navigator shows, in order; tests compare
    // it with expected messages.
    std::unique_ptr<test::ApiBackend> m_backend;
    std::unique_ptr<test::ShellWindow> m_window;
    std::unique_ptr<toolkit::ScopedClock> m_clock;
    QStringList m_snackBars;
};

// Every test starts on Monday, 10 March 2025, at noon, with the platform wired to the backend's
// hub and a 1280×900 shell window.
void TestCalendarScreen::init() {
    m_clock = std::make_unique<toolkit::ScopedClock>(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
    m_backend = std::make_unique<test::ApiBackend>();
    Platform::install(m_backend->hub.appSide());
    m_window = std::make_unique<test::ShellWindow>(QSize(1280, 900), m_backend->api);
    m_snackBars.clear();
    connect(m_window->navigator()->snackBars(), &toolkit::SnackBarHost::snackBarShown, this,
            [this](toolkit::SnackBar *bar) { m_snackBars.append(bar->text()); });
}

// Teardown runs in reverse order: the window and its pages go first, while the platform and
// backend they may still use are alive; the hub goes last, after being uninstalled.
void TestCalendarScreen::cleanup() {
    m_window.reset();
    Platform::install(nullptr);
    m_backend.reset();
    m_clock.reset();
}

// Each tester is parented to its model, so it checks the model for as long as the model lives and
// is destroyed with it.
CalendarScreen *TestCalendarScreen::openPage(CalendarScreen *page) {
    // The month grid and the day panel's lists keep the models' contract
    // through every load, month switch and selection.
    const QList<QAbstractItemModel *> models{page->monthView()->model(), page->dayPanel()->entriesModel(),
                                             page->dayPanel()->baeModel()};
    for (QAbstractItemModel *model : models)
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
    m_window->show(page);
    test::settle();
    return page;
}

// Signing in and fetching the account first means the page sees its permissions from the start.
// The QTRY is wrapped in a void lambda because QTest's check macros return from the enclosing
// function on failure.
CalendarScreen *TestCalendarScreen::openBackendPage(const char *accountId) {
    m_backend->signInAs(QString::fromLatin1(accountId));
    test::await(m_backend->api.fetchMe());
    CalendarScreen *page = openPage(new CalendarScreen(m_backend->api));
    [&]() {
        QTRY_VERIFY_WITH_TIMEOUT(!page->state()->isLoading(), kWait);
    }();
    return page;
}

// The dialog opens asynchronously, so the helper polls the navigator's top overlay until its
// content is a BAE override dialog.
BaeOverrideDialog *TestCalendarScreen::openDialog(CalendarScreen *page) {
    QCoro::Task<> flow = page->showBaeOverrideDialog();
    BaeOverrideDialog *dialog = nullptr;
    [&]() {
        QTRY_VERIFY((dialog = qobject_cast<BaeOverrideDialog *>(
                         m_window->navigator()->overlays()->top()
                             ? m_window->navigator()->overlays()->top()->content()
                             : nullptr)) != nullptr);
    }();
    return dialog;
}

// Counts the recorded requests to the path that used the given method.
int TestCalendarScreen::requests(const QByteArray &method, const QString &path) const {
    int count = 0;
    for (const devserver::RecordedRequest &r : m_backend->server.requestsTo(path))
        count += r.method == method;
    return count;
}

// Returns the body of the last matching request, or an empty array if there is none.
QByteArray TestCalendarScreen::lastBody(const QByteArray &method, const QString &path) const {
    QByteArray body;
    for (const devserver::RecordedRequest &r : m_backend->server.requestsTo(path)) {
        if (r.method == method)
            body = r.body;
    }
    return body;
}

void TestCalendarScreen::loadsTheBackendsEntriesBesideThePlan() {
    CalendarScreen *page = openBackendPage(devserver::sample::kDispatcherId);
    QVERIFY(!page->isShowingSpinner());
    QCOMPARE(page->state()->errorText(), std::nullopt);
    QVERIFY(!page->state()->accounts().isEmpty());
    // Today is selected; the panel counts what the index holds for it.
    const QDate today(2025, 3, 10);
    QCOMPARE(page->state()->selectedDay(), std::optional(today));
    QCOMPARE(page->dayPanel()->titleLabel()->text(), QStringLiteral("Montag, 10.03.2025"));
    QCOMPARE(page->dayPanel()->countLabel()->text(), entryCountText(page->state()->dayEntries(today).size()));
    // Planned BAE entries appear among the backend's own entries.
    const bool planned = std::any_of(page->state()->entries().begin(), page->state()->entries().end(),
                                     [](const CalendarEntry &e) { return e.type == u"BAE"; });
    QVERIFY(planned);
    QCOMPARE(page->monthView()->monthLabel()->text(), QStringLiteral("März 2025"));
    // The cell of today carries its entries for the painted tint and dots.
    const QModelIndex cell = page->monthView()->model()->indexOf(today);
    QCOMPARE(cell.data(CalendarMonthModel::EntriesRole).value<QList<CalendarEntry>>().size(),
             page->state()->dayEntries(today).size());
    QVERIFY(cell.data(CalendarMonthModel::SelectedRole).toBool());
}

void TestCalendarScreen::overrideEntryOnlyWithBaeManage_data() {
    QTest::addColumn<QByteArray>("accountId");
    QTest::addColumn<bool>("offered");
    // Holding BAE_MANAGE directly, holding COMPANY_ADMIN, or holding payroll access only.
    QTest::newRow("BAE_MANAGE") << QByteArray(devserver::sample::kDispatcherId) << true;
    QTest::newRow("COMPANY_ADMIN implies it") << QByteArray(devserver::seed::kCompanyAdminId) << true;
    QTest::newRow("payroll only") << QByteArray(devserver::sample::kPayrollId) << false;
}
void TestCalendarScreen::overrideEntryOnlyWithBaeManage() {
    QFETCH(QByteArray, accountId);
    QFETCH(bool, offered);
    // 1000 px: two columns with a left card under 600 px, so the narrow toolbar.
    m_window->resize(QSize(1000, 900));
    CalendarScreen *page = openBackendPage(accountId.constData());
    QVERIFY(page->isTwoColumn());
    QVERIFY(!page->toolbar()->isWide());
    auto *chip = page->toolbar()->findChild<QPushButton *>(QStringLiteral("baeOverrideChip"));
    QVERIFY(chip);
    QCOMPARE(chip->isVisible(), offered);
}

void TestCalendarScreen::layoutsByWidth() {
    CalendarScreen *page = openPage(new CalendarScreen(fixtureServices(fixtureEntries(), fixtureAccounts())));
    QTRY_VERIFY(!page->state()->isLoading());
    // The menu button is shown below a window width of 900 px and hidden from 900 px on.
    m_window->resize(QSize(899, 900));
    QVERIFY(page->menuButton()->isVisible());
    m_window->resize(QSize(900, 900));
    QVERIFY(!page->menuButton()->isVisible());

    // The body's own width decides the columns: the window minus what lies beside the body.
    const int besides = m_window->window()->width() - page->scrollArea()->viewport()->width();
    // At a 979 px body there is one column with a compact panel; at 980 px there are two, with a
    // 340 px panel to the right of the month grid.
    m_window->resize(QSize(979 + besides, 900));
    QCOMPARE(page->scrollArea()->viewport()->width(), 979);
    QVERIFY(!page->isTwoColumn());
    QVERIFY(page->dayPanel()->isCompact());
    m_window->resize(QSize(980 + besides, 900));
    QCOMPARE(page->scrollArea()->viewport()->width(), 980);
    QVERIFY(page->isTwoColumn());
    QVERIFY(!page->dayPanel()->isCompact());
    QCOMPARE(page->dayPanel()->width(), 340);
    QVERIFY(page->dayPanel()->x() > page->monthView()->mapTo(page, QPoint(0, 0)).x());
}

void TestCalendarScreen::arrowKeysOnTheGrid() {
    // The nested clock replaces the 10 March one for this test, so the page opens on New Year's
    // Eve.
    toolkit::ScopedClock lastDay(QDateTime(QDate(2025, 12, 31), QTime(9, 0)));
    CalendarScreen *page = openPage(new CalendarScreen(fixtureServices(fixtureEntries(), fixtureAccounts())));
    QTRY_VERIFY(!page->state()->isLoading());
    CalendarDayGrid *grid = page->monthView()->grid();
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(page->monthView()->monthLabel()->text(), QStringLiteral("Dezember 2025"));

    // Right from 31 December selects 1 January 2026, and both the focus and the shown month follow
    // it into the next year.
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(page->state()->selectedDay(), std::optional(QDate(2026, 1, 1)));
    QCOMPARE(page->state()->focusedDay(), QDate(2026, 1, 1));
    QCOMPARE(page->monthView()->monthLabel()->text(), QStringLiteral("Januar 2026"));
    QVERIFY(page->monthView()
                ->model()
                ->indexOf(QDate(2026, 1, 1))
                .data(CalendarMonthModel::SelectedRole)
                .toBool());

    // Repeats and releases change nothing.
    sendKey(grid, QEvent::KeyPress, Qt::Key_Right, true);
    sendKey(grid, QEvent::KeyRelease, Qt::Key_Right, false);
    QCOMPARE(page->state()->selectedDay(), std::optional(QDate(2026, 1, 1)));

    // Up goes back one week: 1 January to 25 December. Then Down returns to 1 January and Left
    // steps to 31 December, bringing December back.
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(page->state()->selectedDay(), std::optional(QDate(2025, 12, 25)));
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(page->state()->selectedDay(), std::optional(QDate(2025, 12, 31)));
    QCOMPARE(page->monthView()->monthLabel()->text(), QStringLiteral("Dezember 2025"));

    // A click on a day selects it and a month arrow only shows another month.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(page->monthView()->model()->indexOf(QDate(2025, 12, 3))).center());
    QCOMPARE(page->state()->selectedDay(), std::optional(QDate(2025, 12, 3)));
    // The arrow moves the focus to 1 November but keeps 3 December selected.
    page->monthView()->previousButton()->click();
    QCOMPARE(page->state()->focusedDay(), QDate(2025, 11, 1));
    QCOMPARE(page->state()->selectedDay(), std::optional(QDate(2025, 12, 3)));
    QCOMPARE(page->monthView()->monthLabel()->text(), QStringLiteral("November 2025"));
}

void TestCalendarScreen::focusedDayOutsideTheRangeIsClamped() {
    // In 2031 the focused month is clamped to December 2030, and a jump to 2019 is clamped to
    // January 2024; at each end the arrow that would leave the range is disabled.
    toolkit::ScopedClock late(QDateTime(QDate(2031, 2, 3), QTime(9, 0)));
    CalendarScreen *page = openPage(new CalendarScreen(fixtureServices({}, fixtureAccounts())));
    QTRY_VERIFY(!page->state()->isLoading());
    QCOMPARE(page->monthView()->monthLabel()->text(), QStringLiteral("Dezember 2030"));
    QVERIFY(!page->monthView()->nextButton()->isEnabled());
    page->state()->jumpToDay(QDate(2019, 5, 5));
    QCOMPARE(page->monthView()->monthLabel()->text(), QStringLiteral("Januar 2024"));
    QVERIFY(!page->monthView()->previousButton()->isEnabled());
}

void TestCalendarScreen::dayPanelTexts() {
    CalendarScreen *page = openPage(new CalendarScreen(fixtureServices(fixtureEntries(), fixtureAccounts())));
    QTRY_VERIFY(!page->state()->isLoading());
    CalendarDayPanel *panel = page->dayPanel();
    // Saturday the 15th: only the meeting.
    page->state()->selectDay(QDate(2025, 3, 15), QDate(2025, 3, 15));
    // The count uses the singular for one entry ("Termin") and the plural otherwise ("Termine").
    QCOMPARE(panel->countLabel()->text(), QStringLiteral("1 Termin"));
    QVERIFY(panel->entryList()->isVisible());
    QCOMPARE(panel->entriesModel()->rowCount(), 1);
    // Saturday has no planned capacity, so the BAE total is 0.
    QCOMPARE(panel->baeTotalLabel()->text(), QStringLiteral("0"));
    // Sunday the 16th: nothing.
    page->state()->selectDay(QDate(2025, 3, 16), QDate(2025, 3, 16));
    QCOMPARE(panel->countLabel()->text(), QStringLiteral("0 Termine"));
    QCOMPARE(panel->emptyLabel()->text(), QStringLiteral("Keine Termine"));
    // With no filter active, an empty day gives no reset button.
    QVERIFY(!panel->resetButton()->isVisible());
    // Tuesday the 11th: Anna is sick, Ben planned with 10.
    page->state()->selectDay(QDate(2025, 3, 11), QDate(2025, 3, 11));
    QCOMPARE(panel->countLabel()->text(), QStringLiteral("2 Termine"));
    QCOMPARE(panel->baeTotalLabel()->text(), QStringLiteral("10"));
    // Ben's 10 comes first; Anna's row is kept at 0 because she is sick.
    QCOMPARE(panel->baeModel()->rows(),
             (QList<TechnicianBae>{{QStringLiteral("Ben Roth"), 10}, {QStringLiteral("Anna Berg"), 0}}));
    QVERIFY(!panel->baeList()->isVisible()); // collapsed until opened
    QTest::mouseClick(panel->baeSectionButton(), Qt::LeftButton);
    QVERIFY(panel->baeList()->isVisible());

    // A filter that leaves the day empty offers the reset in the panel.
    page->state()->toggleTypeFilter(QStringLiteral("HOLIDAY"));
    QCOMPARE(panel->countLabel()->text(), QStringLiteral("0 Termine"));
    QCOMPARE(panel->emptyLabel()->text(), QStringLiteral("Keine Termine \u2013 Filter aktiv?"));
    QVERIFY(panel->resetButton()->isVisible());
    QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
    QVERIFY(page->state()->typeFilter().isEmpty());
    QCOMPARE(panel->countLabel()->text(), QStringLiteral("2 Termine"));

    // Typing in the search field filters after the pause.
    QTest::keyClicks(page->toolbar()->searchField(), QStringLiteral("ben"));
    QTRY_COMPARE(page->state()->searchQuery(), QStringLiteral("ben"));
    QCOMPARE(panel->countLabel()->text(), QStringLiteral("1 Termin"));
    // A reset clears the field as well.
    page->state()->resetCalendarFilters();
    QCOMPARE(page->toolbar()->searchField()->text(), QString());
}

void TestCalendarScreen::overrideRequests_data() {
    QTest::addColumn<QString>("typed");   // into the BAE field, after clearing it; "-": keep the default
    QTest::addColumn<QString>("reason");  // typed
    QTest::addColumn<QByteArray>("sent"); // the BAE and reason of the body; empty: nothing sent
    // The untouched dialog sends BAE 12 and the reason "Override".
    QTest::newRow("defaults") << QStringLiteral("-") << QString()
                              << QByteArray(R"("bae":12,"reason":"Override")");
    // The reason is trimmed, and its quotes are escaped in the JSON body.
    QTest::newRow("a reason with a quote")
        << QStringLiteral("-") << QStringLiteral(" Schulung \"Glasfaser\" ")
        << QByteArray(R"("bae":12,"reason":"Schulung \"Glasfaser\"")");
    // "007" is sent as 7, and a reason made only of blanks falls back to "Override".
    QTest::newRow("leading zeros") << QStringLiteral("007") << QStringLiteral("   ")
                                   << QByteArray(R"("bae":7,"reason":"Override")");
    // The field takes "1", rejects "a", takes "0" and "0", then rejects "4" as a fourth digit,
    // leaving 100.
    QTest::newRow("no fourth digit or letter")
        << QStringLiteral("1a004") << QString() << QByteArray(R"("bae":100,"reason":"Override")");
    // 0, 101 and an empty field each give the range message, with no request sent and no reload.
    QTest::newRow("zero") << QStringLiteral("0") << QString() << QByteArray();
    QTest::newRow("above 100") << QStringLiteral("101") << QString() << QByteArray();
    QTest::newRow("empty") << QString() << QString() << QByteArray();
}
void TestCalendarScreen::overrideRequests() {
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    QFETCH(QByteArray, sent);
    CalendarScreen *page = openBackendPage(devserver::sample::kDispatcherId);
    // The GETs made by the page's own load are the baseline for the reload check.
    const int reads = requests("GET", QStringLiteral("/calendar"));
    BaeOverrideDialog *dialog = openDialog(page);
    // Both ends of the period default to the selected day, and the BAE defaults to 12.
    QCOMPARE(dialog->fromButton()->text(), QStringLiteral("10.03.2025"));
    QCOMPARE(dialog->toButton()->text(), QStringLiteral("10.03.2025"));
    QCOMPARE(dialog->baeField()->text(), QStringLiteral("12"));
    if (typed != u"-") {
        dialog->baeField()->clear();
        QTest::keyClicks(dialog->baeField(), typed);
    }
    QTest::keyClicks(dialog->reasonField(), reason);
    // The technician box preselects the first account that overrideTechnicians returns.
    const Account first = overrideTechnicians(page->state()->accounts()).first();
    QCOMPARE(dialog->technicianField()->currentText(), first.firstname + u' ' + first.lastname);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

    if (sent.isEmpty()) {
        QTRY_COMPARE(m_snackBars, QStringList{kRangeMessage});
        QCOMPARE(requests("POST", QStringLiteral("/calendar/bae")), 0);
        QCOMPARE(requests("GET", QStringLiteral("/calendar")), reads);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_snackBars.contains(QStringLiteral("BAE Override gespeichert.")), kWait);
    // The period is sent in epoch milliseconds, from local midnight to 23:59:59 of the same day.
    const qint64 start = QDate(2025, 3, 10).startOfDay().toMSecsSinceEpoch();
    const qint64 end = QDateTime(QDate(2025, 3, 10), QTime(23, 59, 59)).toMSecsSinceEpoch();
    // The body's keys come in the order accountId, bae, reason, start, end, and the comparison is
    // byte for byte.
    const QByteArray expected = "{\"accountId\":\"" + first.id.toUtf8() + "\"," + sent +
                                ",\"start\":" + QByteArray::number(start) +
                                ",\"end\":" + QByteArray::number(end) + "}";
    QCOMPARE(lastBody("POST", QStringLiteral("/calendar/bae")), expected);
    // Then the calendar is read again, and the new override shows.
    QCOMPARE(requests("GET", QStringLiteral("/calendar")), reads + 1);
    const QList<CalendarEntry> day = page->state()->dayEntries(QDate(2025, 3, 10));
    QVERIFY(std::any_of(day.begin(), day.end(), [&](const CalendarEntry &e) {
        return e.type == u"BAE_OVERRIDE" && e.title.contains(first.lastname) &&
               e.start.toMSecsSinceEpoch() == start;
    }));
}

void TestCalendarScreen::overridePeriodPickers() {
    CalendarScreen *page = openBackendPage(devserver::sample::kDispatcherId);
    BaeOverrideDialog *dialog = openDialog(page);
    // Each pick opens the picker, checks that it spans 2000-01-01 to 2100-01-01, chooses the day
    // and confirms, then waits until the picker has closed.
    const auto pick = [&](QPushButton *button, QDate day) {
        QTest::mouseClick(button, Qt::LeftButton);
        toolkit::DatePickerDialog *picker = nullptr;
        QTRY_VERIFY((picker = toolkit::DatePickerDialog::open(dialog)) != nullptr);
        QCOMPARE(picker->firstDate(), QDate(2000, 1, 1));
        QCOMPARE(picker->lastDate(), QDate(2100, 1, 1));
        picker->showMonth(day);
        picker->activateDay(day);
        picker->confirm();
        QTRY_VERIFY(toolkit::DatePickerDialog::open(dialog) == nullptr);
    };
    // Moving the start after the end (14 March against 10 March) pulls the end along with it.
    pick(dialog->fromButton(), QDate(2025, 3, 14));
    QTRY_COMPARE(dialog->toButton()->text(), QStringLiteral("14.03.2025"));
    QCOMPARE(dialog->fromButton()->text(), QStringLiteral("14.03.2025"));
    pick(dialog->toButton(), QDate(2025, 3, 18));
    QTRY_COMPARE(dialog->toButton()->text(), QStringLiteral("18.03.2025"));
    // Moving the end before the start (12 against 14 March) pulls the start back to meet it.
    pick(dialog->toButton(), QDate(2025, 3, 12));
    QTRY_COMPARE(dialog->fromButton()->text(), QStringLiteral("12.03.2025"));
    QCOMPARE(dialog->toButton()->text(), QStringLiteral("12.03.2025"));

    // Dismissed: nothing is sent and nothing is said.
    m_window->navigator()->overlays()->top()->close(QVariant());
    QTRY_COMPARE(m_window->navigator()->overlays()->count(), 0);
    test::settle();
    QCOMPARE(requests("POST", QStringLiteral("/calendar/bae")), 0);
    QVERIFY(m_snackBars.isEmpty());
}

// A day without entries gives its spare height to the empty state, not to
// the lines above it; a load error stands in its one-line box with its icon.
void TestCalendarScreen::emptyDayPanelKeepsItsLinesTogether() {
    CalendarServices services = fixtureServices({}, fixtureAccounts());
    // The load fails on the first fetch, so the panel shows its error box next to an empty day.
    services.source.fetchCalendar = []() -> QCoro::Task<QList<CalendarEntry>> {
        throw std::runtime_error("offline");
        co_return QList<CalendarEntry>();
    };
    CalendarScreen *page = openPage(new CalendarScreen(services));
    QTRY_VERIFY(!page->state()->isLoading());
    test::settle();
    CalendarDayPanel *panel = page->dayPanel();
    QVERIFY(!panel->isCompact());
    QCOMPARE(panel->countLabel()->text(), QStringLiteral("0 Termine"));
    QVERIFY(panel->height() > 600); // the wide page's tall panel
    const auto top = [panel](const QWidget *w) {
        return w->mapTo(panel, QPoint(0, 0)).y();
    };
    const auto bottom = [&top](const QWidget *w) {
        return top(w) + w->height();
    };
    const auto needed = [](const QWidget *w) {
        return w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
    };

    QCOMPARE(panel->titleLabel()->height(), needed(panel->titleLabel()));
    // The count sits 2 px under the title; the BAE section button sits 12 px under the error box.
    QCOMPARE(top(panel->countLabel()), bottom(panel->titleLabel()) + 2);
    QCOMPARE(panel->countLabel()->height(), needed(panel->countLabel()));

    QWidget *box = panel->errorBox();
    QVERIFY(box->isVisible());
    QCOMPARE(panel->errorLabel()->text(), QStringLiteral("Termine konnten nicht geladen werden."));
    QCOMPARE(box->height(), needed(box));
    // The error message fits on one line, so the box stays under 60 px.
    QVERIFY(box->height() < 60);
    QLabel *icon = panel->errorIcon();
    QVERIFY(icon->isVisible());
    QVERIFY(!icon->pixmap().isNull());
    QVERIFY(box->rect().contains(icon->geometry()));
    QVERIFY(icon->geometry().right() < panel->errorLabel()->geometry().left());

    QCOMPARE(top(panel->baeSectionButton()), bottom(box) + 12);
    QCOMPARE(panel->baeSectionButton()->height(), needed(panel->baeSectionButton()));
    // The empty state follows at once; the spare height lies below it.
    QVERIFY(panel->emptyLabel()->isVisible());
    QCOMPARE(panel->emptyLabel()->height(), needed(panel->emptyLabel()));
    // The empty label follows the BAE button after two 12 px gaps.
    QCOMPARE(top(panel->emptyLabel()), bottom(panel->baeSectionButton()) + 12 + 12);
}

void TestCalendarScreen::failedSaveAndFailedReload() {
    CalendarScreen *page = openBackendPage(devserver::sample::kDispatcherId);
    const int reads = requests("GET", QStringLiteral("/calendar"));
    // The first save gets a 500 from the server. It must raise an error snack bar and must not
    // reload the calendar.
    m_backend->server.answerWith(QStringLiteral("/calendar/bae"), 500, R"({"message":"kaputt"})");
    QTest::mouseClick(openDialog(page)->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_snackBars.size(), 1, kWait);
    QVERIFY2(m_snackBars.first().startsWith(QStringLiteral("Fehler beim Speichern: ")),
             qPrintable(m_snackBars.first()));
    test::settle();
    QCOMPARE(requests("GET", QStringLiteral("/calendar")), reads); // nothing reloaded

    // The save goes through, the reload fails: the page shows its load error, the save is reported.
    m_backend->server.clearFaults();
    m_backend->server.answerWith(QStringLiteral("/calendar"), 500);
    const qsizetype entries = page->state()->entries().size();
    QTest::mouseClick(openDialog(page)->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_snackBars.size(), 2, kWait);
    QCOMPARE(m_snackBars.at(1), QStringLiteral("BAE Override gespeichert."));
    QCOMPARE(requests("POST", QStringLiteral("/calendar/bae")), 2);
    QCOMPARE(page->state()->errorText(),
             std::optional(QStringLiteral("Termine konnten nicht geladen werden.")));
    QCOMPARE(page->state()->entries().size(), entries);
    QVERIFY(page->dayPanel()->errorLabel()->isVisible());
    const QList<QPushButton *> retry =
        page->toolbar()->findChildren<QPushButton *>(QStringLiteral("calendarRetryButton"));
    // More than one button may carry this name, so it is enough that one of them is visible.
    QVERIFY(std::any_of(retry.begin(), retry.end(), [](QPushButton *b) { return b->isVisible(); }));
}

void TestCalendarScreen::noTechniciansNoDialog() {
    Account desk = technician(QStringLiteral("Dirk"), QStringLiteral("Desk"), 9);
    // A desktop-only account is not offered as a technician, so the dialog reports that no
    // technicians are available instead of opening.
    desk.scopes = {UserScope::DESKTOP};
    CalendarScreen *page = openPage(new CalendarScreen(fixtureServices({}, {desk})));
    QTRY_VERIFY(!page->state()->isLoading());
    QCoro::Task<> flow = page->showBaeOverrideDialog();
    QTRY_COMPARE(m_snackBars, QStringList{QStringLiteral("Keine Techniker verfügbar.")});
    QCOMPARE(m_window->navigator()->overlays()->count(), 0);
}

void TestCalendarScreen::conceptCard() {
    CalendarScreen *page = openPage(new CalendarScreen(fixtureServices({}, fixtureAccounts())));
    QTRY_VERIFY(!page->state()->isLoading());
    BaeConceptCard *card = page->conceptCard();
    // The card starts collapsed; clicking the header shows its content.
    QVERIFY(!card->isExpanded());
    QVERIFY(!card->content()->isVisible());
    QTest::mouseClick(card->headerButton(), Qt::LeftButton);
    QVERIFY(card->content()->isVisible());
    QStringList order;
    int lastY = -1;
    // The parts must stand top to bottom in the given order, each no higher than the one before.
    for (QWidget *part : card->parts()) {
        order.append(part->objectName());
        const int y = part->mapTo(card, QPoint(0, 0)).y();
        QVERIFY2(y >= lastY, qPrintable(part->objectName()));
        lastY = y;
    }
    QCOMPARE(order, (QStringList{QStringLiteral("BaeConceptIntro"), QStringLiteral("BaeBasicRules"),
                                 QStringLiteral("BaeRampUpRules"), QStringLiteral("BaeRulePriority"),
                                 QStringLiteral("BaeEventTypes"), QStringLiteral("BaeExampleDay"),
                                 QStringLiteral("BaePseudoCode"), QStringLiteral("BaeFaq")}));
    QVERIFY(card->pseudoCode()->textInteractionFlags() & Qt::TextSelectableByMouse);

    // The example day's rows show their dot, name and value, each whole, inside the row.
    test::settle();
    const QList<QWidget *> rows = card->findChildren<QWidget *>(QStringLiteral("conceptExampleRow"));
    QCOMPARE(rows.size(), 3);
    const QStringList values{QStringLiteral("BAE 6 (Ramp\u2011Up)"), QStringLiteral("BAE 12"),
                             QStringLiteral("BAE 0 (Urlaub)")};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QWidget *row = rows.at(i);
        QVERIFY(row->isVisible());
        const QList<QLabel *> labels = row->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 3); // the dot, the name, the value
        QCOMPARE(labels.at(2)->text(), values.at(i));
        for (QLabel *label : labels) {
            QVERIFY(label->isVisible());
            // A label capped below its size hint only has to reach its cap.
            const int needed = std::min(label->sizeHint().height(), label->maximumHeight());
            QVERIFY2(label->width() > 0 && label->height() >= needed,
                     qPrintable(
                         QStringLiteral("%1: %2 of %3").arg(label->text()).arg(label->height()).arg(needed)));
            QVERIFY(row->rect().contains(label->geometry()));
        }
        QVERIFY(!labels.at(1)->text().isEmpty());
        // Each row leaves at least 10 px above and below the name label.
        QVERIFY(row->height() >= labels.at(1)->height() + 2 * 10);
    }

    // Two rule sections per row from 980 px of content, one below the other under it.
    BaeConceptCard loose(false);
    loose.setExpanded(true);
    // 96 px: the two 32 px side margins plus 32 px of padding, added so the content width is
    // exactly 979 or 980.
    const int besides = 2 * 32 + 32; // the card's side margins and its padding
    loose.resize(979 + besides, 2000);
    loose.show();
    test::settle();
    QCOMPARE(loose.ruleColumns(), 1);
    loose.resize(980 + besides, 2000);
    test::settle();
    QCOMPARE(loose.ruleColumns(), 2);
    const QList<QWidget *> &parts = loose.parts();
    // At two columns the basic rules and the ramp-up rules share a row, and the priority section
    // follows below them.
    QCOMPARE(parts.at(1)->y(), parts.at(2)->y());
    QVERIFY(parts.at(3)->y() > parts.at(1)->y());
}

void TestCalendarScreen::conceptCardTexts_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("intro") << QStringLiteral("BaeConceptIntro")
                           << QStringList{
                                  QStringLiteral("Konzept: BAE\u2011Kapazitätsplanung"),
                                  QStringLiteral("Der Kalender zeigt, wie viele Tickets pro Tag disponiert "
                                                 "werden sollen und wie sich die Last auf die Techniker "
                                                 "verteilt. Tickets bleiben in Pluvex.")};
    QTest::newRow("basic rules") << QStringLiteral("BaeBasicRules")
                                 << QStringList{
                                        QStringLiteral("Grundregeln"),
                                        QStringLiteral("• Standard: 12 BAE pro Tag (Mo\u2013Fr)"),
                                        QStringLiteral("• Wochenende: 0 BAE, außer explizite Ausnahme"),
                                        QStringLiteral("• Urlaub/Krankheit = 0 BAE"),
                                        QStringLiteral("• Overrides schlagen Standard")};
    QTest::newRow("ramp-up")
        << QStringLiteral("BaeRampUpRules")
        << QStringList{QStringLiteral("Ramp\u2011Up (neue Mitarbeitende)"),
                       QStringLiteral("Startdatum = Onboarding\u2011Start. Pro Woche +1 BAE bis 12."),
                       QStringLiteral("W1: 5"),
                       QStringLiteral("W7: 11"),
                       QStringLiteral("W8+: 12"),
                       QStringLiteral("Nur an Arbeitstagen. Abwesenheiten/Overrides haben Vorrang.")};
    QTest::newRow("priority") << QStringLiteral("BaeRulePriority")
                              << QStringList{QStringLiteral("Priorität der Regeln"),
                                             QStringLiteral("• 1) Abwesenheit (SICK/HOLIDAY) \u2192 0"),
                                             QStringLiteral("• 2) Override (z. B. Schulung, Notfall)"),
                                             QStringLiteral("• 3) Ramp\u2011Up (Onboarding)"),
                                             QStringLiteral("• 4) Standard (12 Mo\u2013Fr)")};
    QTest::newRow("event types") << QStringLiteral("BaeEventTypes")
                                 << QStringList{QStringLiteral("Event\u2011Typen im Kalender"),
                                                QStringLiteral("BAE"), QStringLiteral("BAE_OVERRIDE"),
                                                QStringLiteral("HOLIDAY"), QStringLiteral("SICK")};
    QTest::newRow("example day")
        << QStringLiteral("BaeExampleDay")
        << QStringList{QStringLiteral("Beispiel\u2011Tag (Disposition sieht sofort)"),
                       QStringLiteral("BAE 6 (Ramp\u2011Up)"), QStringLiteral("BAE 12"),
                       QStringLiteral("BAE 0 (Urlaub)"),
                       QStringLiteral("Disposition disponiert nur dort, wo Kapazität > 0 ist.")};
    QTest::newRow("pseudo-code")
        << QStringLiteral("BaePseudoCode")
        << QStringList{QStringLiteral("Berechnungslogik (Pseudo)"),
                       QStringLiteral("if absence(day, technician): capacity = 0\n"
                                      "else if override(day, technician): capacity = override.capacity\n"
                                      "else if isWeekend(day): capacity = 0\n"
                                      "else if onboarding_start_date != null:\n"
                                      "    weekIndex = floor((day - onboarding_start_date) / 7)\n"
                                      "    capacity = min(12, 5 + weekIndex)\n"
                                      "else: capacity = 12")};
    QTest::newRow("FAQ")
        << QStringLiteral("BaeFaq")
        << QStringList{QStringLiteral("FAQ"),
                       QStringLiteral("Sind das echte Pluvex Tickets?"),
                       QStringLiteral("Nein. Es ist eine reine Planungssicht in Quorvel."),
                       QStringLiteral("Was passiert am Wochenende?"),
                       QStringLiteral("Standardmäßig 0 BAE. Nur Overrides können Wochenenden öffnen."),
                       QStringLiteral("Wie funktioniert Ramp\u2011Up?"),
                       QStringLiteral("Woche 1 = 5, dann +1 pro Woche bis maximal 12."),
                       QStringLiteral("Wozu BAE\u2011Overrides?"),
                       QStringLiteral("Overrides markieren Ausnahmen wie Schulung, Notfall oder Teilzeit.")};
}
// Each expected text must be the full text of some label in the named section; other labels may
// appear as well.
void TestCalendarScreen::conceptCardTexts() {
    QFETCH(QString, part);
    QFETCH(QStringList, texts);
    BaeConceptCard card(true);
    QCOMPARE(card.headerButton()->text(), QStringLiteral("BAE\u2011Konzept && Regeln")); // "&&" shows one "&"
    QWidget *section = card.findChild<QWidget *>(part);
    QVERIFY(section);
    QStringList shown;
    for (QLabel *label : section->findChildren<QLabel *>())
        shown.append(label->text());
    for (const QString &text : texts)
        QVERIFY2(shown.contains(text), qPrintable(text));
}

// A full application is needed, because these tests create and show widgets.
QTEST_MAIN(TestCalendarScreen)
#include "tst_calendar_screen.moc"
