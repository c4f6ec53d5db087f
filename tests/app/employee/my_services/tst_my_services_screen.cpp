// The own services list against the development backend, with a fake native
// half of push messaging on its real channel: what a card shows, the empty
// state, refreshing and its failures, and the reload a push message asks for.

#include "app/core/cache/offline_cache.h"
#include "app/core/model/json.h"
#include "app/core/platform/platform.h"
#include "app/employee/my_services/my_services_screen.h"
#include "app/employee/my_services/my_services_state.h"
#include "app/employee/my_services/service_entry_card_delegate.h"
#include "app/employee/my_services/service_entry_list_model.h"
#include "devserver/dev_data.h"
#include "plugins/push_messaging/push_messaging_channel.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"

#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/card_list_view.h"
#include "toolkit/widgets/pull_to_refresh.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QCborArray>
#include <QCborMap>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using test::await;

namespace {

namespace pm = plugins::push_messaging;
// The native side answers this method with an empty success. Each awaited call is one full round
// trip over the hub, so flush() gives messages sent before it, such as a push event, time to be
// handled before a test checks the screen.
const QString kFlush = QStringLiteral("test/flush");

// Every entry belongs to the seeded technician, and its task id is "AUF-" plus its own id. For id
// "1" that gives "AUF-1", which the first card's Task-ID line expects.
devserver::DevServiceEntry serviceEntry(const QString &id, qint64 created, const QString &type,
                                        const QString &status, const QString &serial, const QString &note,
                                        bool express) {
    devserver::DevServiceEntry e;
    e.id = id;
    e.accountId = QLatin1String(devserver::seed::kTechnicianId);
    e.taskId = QStringLiteral("AUF-") + id;
    e.type = type;
    e.serial = serial;
    e.note = note;
    e.express = express;
    e.created = created;
    e.status = status;
    return e;
}

// The technician's three entries, newest first as the backend returns them.
QList<devserver::DevServiceEntry> threeEntries() {
    // 09:05 local time on 4 March 2025. The entries are created 2000, 1000 and 0 ms after it. All
    // three fall in the same minute, so the first card's date still reads 09:05.
    const qint64 march = QDateTime(QDate(2025, 3, 4), QTime(9, 5)).toMSecsSinceEpoch();
    // Each value is picked for one rule the list must keep. "  RT1 " tests trimming. "approved" is
    // lower case, while "NEW" and "REJECTED" are upper case. The serial is present, empty or only
    // spaces, and the note is present, only spaces or null.
    return {
        serviceEntry(QStringLiteral("1"), march + 2000, QStringLiteral("  RT1 "), QStringLiteral("approved"),
                     QStringLiteral("SNR-4711"), QStringLiteral("Zählerschrank links"), true),
        serviceEntry(QStringLiteral("2"), march + 1000, QStringLiteral("ZZ9"), QStringLiteral("NEW"),
                     QString(), QStringLiteral("  "), false),
        serviceEntry(QStringLiteral("3"), march, QStringLiteral("SV1"), QStringLiteral("REJECTED"),
                     QStringLiteral("   "), QString(), false),
    };
}

// Everything one test needs, built fresh for each test: the development backend signed in as the
// technician, a fake native push stream and a shell window.
struct Fixture {
    test::ApiBackend backend;
    // Shared with the stream handler's lambdas. onListen stores the app's sink here and onCancel
    // replaces it with a default one, so isActive() tells a test whether the screen is subscribed.
    std::shared_ptr<engine::EventSink> push = std::make_shared<engine::EventSink>();
    std::unique_ptr<test::ShellWindow> window;

    Fixture() {
        // Installed before any screen exists, so the screen's platform calls reach this hub's app
        // side.
        Platform::install(backend.hub.appSide());
        backend.signInAs(QLatin1String(devserver::seed::kTechnicianId));
        auto &business = backend.server.data().business();
        // Replaces whatever entries the server held with the three fixed ones.
        business.services = threeEntries();
        // A catalogue in which RT1 and SV1 have names.
        business.hardware = {
            {QStringLiteral("Router"), QStringLiteral("RT1"), QStringLiteral("hardware"), {}, 10},
            {QStringLiteral("Alter Name"), QStringLiteral("SV1"), QStringLiteral("hardware"), {}, 5}};
        // SV1 has one name in hardware and another here, so showsEachEntry can see which list
        // names it.
        business.serviceItems = {
            {QStringLiteral("Einrichtung vor Ort"), QStringLiteral("SV1"), QStringLiteral("service"), {}, 5}};

        // Stands in for the plugin's native half. It keeps no state of its own beyond the shared
        // sink.
        engine::StreamHandler stream;
        stream.onListen = [sink =
                               push](const QCborValue &,
                                     const engine::EventSink &events) -> std::optional<engine::StreamError> {
            *sink = events;
            return std::nullopt;
        };
        stream.onCancel = [sink = push](const QCborValue &) {
            *sink = engine::EventSink();
        };
        // Registered on the native side under the plugin's own channel name, so the app's push
        // code subscribes to it as if it were real.
        engine::EventChannel(backend.hub.nativeSide(), QLatin1String(pm::kForegroundChannel))
            .setStreamHandler(std::move(stream));
        // Lets flush() make round trips without touching the backend.
        engine::MethodChannel(backend.hub.nativeSide(), kFlush)
            .setMethodCallHandler(
                [](const engine::MethodCall &, const engine::MethodResult &r) { r.success(); });
        // Created after Platform::install and the channel handlers, so anything the window sets up
        // already finds both.
        window = std::make_unique<test::ShellWindow>(QSize(800, 900), backend.api);
    }
    ~Fixture() {
        // The window and its screens are destroyed while the platform is still installed; only
        // then is it removed.
        window.reset();
        Platform::install(nullptr);
    }

    // The list above a first page, as the service entry form pushes it.
    MyServicesScreen *open() {
        // A blank first page puts the list at depth 2. Closing the list then leaves depth 1, as
        // emptyStateClosesTheList checks.
        window->show(new QWidget);
        auto *screen = new MyServicesScreen(backend.api);
        // Qt's model tester checks every load and reload of the list's model.
        new QAbstractItemModelTester(
            screen->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest, screen->listModel());
        // An empty callback: these tests do not read the screen's result.
        window->navigator()->push(screen, toolkit::ResultCallback());
        test::settle();
        return screen;
    }
    MyServicesScreen *openLoaded() {
        MyServicesScreen *screen = open();
        waitLoaded(screen);
        return screen;
    }
    static void waitLoaded(MyServicesScreen *screen) {
        // Polls the event loop until the first load has ended, whether it succeeded or failed.
        QTRY_VERIFY(!screen->state()->isLoading());
        test::settle();
    }
    void sendPush(const QString &reload) {
        // Builds the event the way the plugin delivers it: a map whose data key holds a map with
        // "reload". The value is passed unchanged, so tests can send odd spellings.
        push->success(QCborMap{{QLatin1String(pm::kKeyData), QCborMap{{QStringLiteral("reload"), reload}}}});
        flush();
    }
    void flush() {
        // Three awaited round trips. sendPush() relies on them before a test reads
        // lastPushReload().
        for (int i = 0; i < 3; ++i)
            await(engine::MethodChannel(backend.hub.appSide(), kFlush).invokeMethod(QStringLiteral("flush")));
    }
    // Counts the requests the test server recorded for "/services". Tests compare the count before
    // and after an action.
    int fetches() const { return int(backend.server.requestsTo(QStringLiteral("/services")).size()); }
    QString snackText() const {
        // When no snack bar is showing this returns an empty string, which tests compare against
        // QString().
        const toolkit::SnackBar *bar = window->navigator()->snackBars()->current();
        return bar ? bar->text() : QString();
    }
};

// The rows of the shown list of cards (none while it is hidden).
QList<QModelIndex> cards(const MyServicesScreen *screen) {
    QList<QModelIndex> found;
    const toolkit::CardListView *view = screen->listView();
    // The view is hidden behind the spinner or the empty state. Checking visibility relative to
    // the screen means hidden rows count as no cards even when the model still holds them.
    if (!view->isVisibleTo(screen))
        return found;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        found.append(view->model()->index(row, 0));
    return found;
}

// A line of a card as it shows; "<none>" when the card has no such line.
QString lineOf(const QModelIndex &card, int role) {
    const QString text = card.data(role).toString();
    return text.isEmpty() ? QStringLiteral("<none>") : text;
}

// The tooltip the card shows over one of its parts.
QString tooltipAt(MyServicesScreen *screen, const QModelIndex &card,
                  QRect ServiceEntryCardDelegate::Layout::*part) {
    toolkit::CardListView *view = screen->listView();
    auto *delegate = qobject_cast<ServiceEntryCardDelegate *>(view->itemDelegate());
    QStyleOptionViewItem option;
    // The option is filled from the view, its font and the card's rect, so layoutFor() returns the
    // same rects that painting uses.
    option.initFrom(view);
    option.rect = view->visualRect(card);
    option.font = view->font();
    const QRect area = delegate->layoutFor(option, card).*part;
    // An empty rect means the card has no such part. The second card, for example, is not express.
    if (area.isEmpty())
        return QStringLiteral("<none>");
    QHelpEvent help(QEvent::ToolTip, area.center(), view->viewport()->mapToGlobal(area.center()));
    // Clears any tooltip left from an earlier call, so QToolTip::text() can only come from this
    // event.
    QToolTip::hideText();
    // false means the delegate did not handle the event, so no tooltip is reported.
    if (!delegate->helpEvent(&help, view, option, card))
        return QStringLiteral("<none>");
    return QToolTip::text();
}

bool showsSpinner(const MyServicesScreen *screen) {
    // The screen's body is a stack of pages. It shows the spinner exactly when the page called
    // myServicesSpinner is current.
    const auto *pages = screen->findChild<QStackedWidget *>(QStringLiteral("myServicesBody"));
    return pages->currentWidget()->objectName() == QLatin1String("myServicesSpinner");
}

} // namespace

class TestMyServicesScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The spinner shows first because the list opens before its first load ends.
    void showsEachEntry() {
        Fixture f;
        MyServicesScreen *screen = f.open();
        QVERIFY(showsSpinner(screen));
        Fixture::waitLoaded(screen);
        QVERIFY(!showsSpinner(screen));
        const QList<QModelIndex> shown = cards(screen);
        QCOMPARE(shown.size(), 3);
        using Model = ServiceEntryListModel;
        using Layout = ServiceEntryCardDelegate::Layout;

        // Names from the catalogue (the service list wins), codes trimmed.
        QCOMPARE(lineOf(shown.at(0), Model::TypeNameRole), QStringLiteral("Router"));
        QCOMPARE(lineOf(shown.at(1), Model::TypeNameRole), QStringLiteral("ZZ9"));
        QCOMPARE(lineOf(shown.at(2), Model::TypeNameRole), QStringLiteral("Einrichtung vor Ort"));

        // "approved" arrives in lower case and still shows as Genehmigt. "NEW" is shown as stored,
        // and "REJECTED" shows as Abgelehnt.
        QCOMPARE(lineOf(shown.at(0), Model::StatusLineRole), QStringLiteral("Status: Genehmigt"));
        QCOMPARE(lineOf(shown.at(1), Model::StatusLineRole), QStringLiteral("Status: NEW"));
        QCOMPARE(lineOf(shown.at(2), Model::StatusLineRole), QStringLiteral("Status: Abgelehnt"));
        QCOMPARE(tooltipAt(screen, shown.at(0), &Layout::dot), QStringLiteral("Genehmigt"));
        // The colour role holds an ARGB integer, so it is turned back into a QColor before
        // comparing.
        QCOMPARE(QColor::fromRgba(shown.at(0).data(Model::StatusColorRole).toUInt()),
                 QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(QColor::fromRgba(shown.at(1).data(Model::StatusColorRole).toUInt()),
                 QColor(0x9E, 0x9E, 0x9E));

        // The format is dd.MM.yy HH:mm. The 2 s offset of the first entry is dropped with the
        // seconds.
        QCOMPARE(lineOf(shown.at(0), Model::DateLineRole), QStringLiteral("Datum: 04.03.25 09:05"));
        QCOMPARE(lineOf(shown.at(0), Model::TaskLineRole), QStringLiteral("Task-ID: AUF-1"));
        QCOMPARE(lineOf(shown.at(0), Model::SerialLineRole), QStringLiteral("Seriennummer: SNR-4711"));
        QCOMPARE(lineOf(shown.at(0), Model::NoteLineRole), QStringLiteral("Nachricht: Zählerschrank links"));
        // No serial (empty, or only spaces) and a blank note: no lines.
        QCOMPARE(lineOf(shown.at(1), Model::SerialLineRole), QStringLiteral("<none>"));
        QCOMPARE(lineOf(shown.at(1), Model::NoteLineRole), QStringLiteral("<none>"));
        QCOMPARE(lineOf(shown.at(2), Model::SerialLineRole), QStringLiteral("<none>"));
        // The second card paints only the three lines it has.
        auto *delegate = qobject_cast<ServiceEntryCardDelegate *>(screen->listView()->itemDelegate());
        QStyleOptionViewItem option;
        option.font = screen->listView()->font();
        option.rect = screen->listView()->visualRect(shown.at(1));
        // With serial and note missing, the second card's layout keeps three lines.
        QCOMPARE(delegate->layoutFor(option, shown.at(1)).lines.size(), 3);

        QCOMPARE(tooltipAt(screen, shown.at(0), &Layout::express), QStringLiteral("Express"));
        QCOMPARE(tooltipAt(screen, shown.at(1), &Layout::express), QStringLiteral("<none>"));
        // Besides the tooltip, the express mark is also spoken through the card's accessible text.
        QVERIFY(shown.at(0).data(Qt::AccessibleTextRole).toString().endsWith(u", Express"));
        // Opening the list subscribed to the push stream through onListen.
        QVERIFY(f.push->isActive());
    }

    void emptyStateClosesTheList() {
        Fixture f;
        // Cleared before the screen opens, so the very first load returns nothing.
        f.backend.server.data().business().services.clear();
        f.window->show(new QWidget);
        auto *screen = new MyServicesScreen(f.backend.api);
        bool closed = false;
        // Starts as a non-null value, so the check below proves the callback really passed an
        // invalid QVariant.
        QVariant result = QStringLiteral("unset");
        f.window->navigator()->push(screen, [&](const QVariant &value) {
            closed = true;
            result = value;
        });
        Fixture::waitLoaded(screen);
        QVERIFY(cards(screen).isEmpty());
        auto *create = screen->findChild<QPushButton *>(QStringLiteral("servicesCreateButton"));
        QVERIFY(create && create->isVisible());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("servicesEmptyState"))->isVisible());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("servicesEmptyTitle"))->text(),
                 QStringLiteral("Noch keine Services erfasst"));
        // The create button closes the list with no value. Only the blank first page is then left.
        create->click();
        QTRY_VERIFY(closed);
        QVERIFY(!result.isValid());
        QCOMPARE(f.window->navigator()->depth(), 1);
        // Gone with its page: the subscription ended.
        test::settle();
        // Polled because the subscription ends only after the page is destroyed, when onCancel
        // resets the sink.
        QTRY_VERIFY(!f.push->isActive());
    }

    void failedLoadShowsAMessage() {
        Fixture f;
        // The error body is JSON, but the test only checks the message's prefix.
        f.backend.server.answerWith(QStringLiteral("/services"), 500,
                                    QByteArrayLiteral("{\"error\":\"kaputt\"}"));
        MyServicesScreen *screen = f.openLoaded();
        QVERIFY(f.snackText().startsWith(QStringLiteral("Fehler beim Laden: ")));
        // The error snack bar stays for 4 s.
        QCOMPARE(f.window->navigator()->snackBars()->current()->durationMs(), 4000);
        // Nothing to keep: the empty state.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("servicesEmptyState"))->isVisibleTo(screen));
    }

    // The stored catalogue cannot be read: the first load stops with its
    // spinner, and a refresh once the store works loads everything.
    void unreadableStoreKeepsTheSpinner() {
        Fixture f;
        // Reading the stored catalogue now fails. The test then checks that the entries are never
        // fetched, no message is shown and the spinner stays until a later refresh.
        f.backend.secureStorage.failing = true;
        MyServicesScreen *screen = f.open();
        f.flush();
        QTRY_VERIFY(f.backend.server.requestsTo(QStringLiteral("/services")).isEmpty());
        QVERIFY(screen->state()->isLoading());
        QVERIFY(showsSpinner(screen));
        QCOMPARE(f.snackText(), QString());
        f.backend.secureStorage.failing = false;
        // The refresh is called directly on the state and awaited, so no button or pull is
        // involved.
        await(screen->state()->refreshMyServices());
        test::settle();
        QVERIFY(!showsSpinner(screen));
        QCOMPARE(cards(screen).size(), 3);
    }

    // Without a catalogue the cards show the trimmed codes, and nothing is said.
    void catalogueUnavailable() {
        Fixture f;
        // Only the catalogue request fails, with no body. The entries still load.
        f.backend.server.answerWith(QStringLiteral("/services/types"), 503);
        MyServicesScreen *screen = f.openLoaded();
        QCOMPARE(lineOf(cards(screen).at(0), ServiceEntryListModel::TypeNameRole), QStringLiteral("RT1"));
        QCOMPARE(f.snackText(), QString());
    }

    // A stored catalogue is used as it is; the backend's is not asked for.
    void cachedCatalogue() {
        Fixture f;
        // This stored name differs from the backend's "Router", so the first card shows which
        // source was used.
        await(OfflineCache().saveServiceCatalogCache(
            QByteArray(R"({"hardware":[{"type":"RT1","name":"Aus dem Speicher"}]})")));
        MyServicesScreen *screen = f.openLoaded();
        QCOMPARE(lineOf(cards(screen).at(0), ServiceEntryListModel::TypeNameRole),
                 QStringLiteral("Aus dem Speicher"));
        QCOMPARE(f.backend.server.requestsTo(QStringLiteral("/services/types")).size(), 0);
    }

    // A fetched catalogue is stored for the next time.
    void fetchedCatalogueIsStored() {
        Fixture f;
        f.openLoaded();
        const std::optional<QByteArray> text = await(OfflineCache().loadServiceCatalogCache());
        QVERIFY(text);
        const std::optional<QCborValue> stored = json::parse(*text);
        QVERIFY(stored && stored->isMap());
        // The fixture's service list has one item, so one entry under "service" shows that the
        // fetched catalogue was stored.
        QCOMPARE(stored->toMap().value(QStringLiteral("service")).toArray().size(), 1);
    }

    // Refreshing a shown list keeps it until the answer; a failed refresh keeps it too.
    void refreshKeepsTheEntries() {
        Fixture f;
        MyServicesScreen *screen = f.openLoaded();
        // Requests to "/services" stay unanswered until released, which keeps the refresh in
        // flight.
        f.backend.server.holdRequests(QStringLiteral("/services"));
        screen->findChild<QAbstractButton *>(QStringLiteral("myServicesRefreshButton"))->click();
        // Polled until the refresh's request has arrived, then the shown list is checked while it
        // is still unanswered.
        QTRY_COMPARE(f.backend.server.heldRequestCount(), 1);
        test::settle();
        QVERIFY(!showsSpinner(screen));
        QCOMPARE(cards(screen).size(), 3);
        // The answer is an error (a GET whose connection closes is sent once more).
        f.backend.server.clearFaults();
        f.backend.server.answerWith(QStringLiteral("/services"), 500);
        // The release closes the held connection. The resent GET gets the 500 set just before,
        // which leads to the error snack bar.
        f.backend.server.releaseHeldRequests();
        QTRY_VERIFY(f.snackText().startsWith(QStringLiteral("Fehler beim Laden: ")));
        test::settle();
        QCOMPARE(cards(screen).size(), 3);
        QVERIFY(!showsSpinner(screen));
    }

    void refreshReplacesTheEntries() {
        Fixture f;
        MyServicesScreen *screen = f.openLoaded();
        // Drops the oldest entry, so a reload that works shows two cards.
        f.backend.server.data().business().services.removeLast();
        auto *area = screen->findChild<toolkit::PullToRefreshArea *>(QStringLiteral("myServicesRefreshArea"));
        await(area->refresh());
        test::settle();
        QCOMPARE(cards(screen).size(), 2);
    }

    // An empty list shows the spinner while it refreshes.
    void refreshingAnEmptyListShowsTheSpinner() {
        Fixture f;
        f.backend.server.data().business().services.clear();
        MyServicesScreen *screen = f.openLoaded();
        QVERIFY(!showsSpinner(screen));
        f.backend.server.holdRequests(QStringLiteral("/services"));
        screen->findChild<QAbstractButton *>(QStringLiteral("myServicesRefreshButton"))->click();
        QTRY_COMPARE(f.backend.server.heldRequestCount(), 1);
        // With no cards to keep, the refresh shows the spinner until its answer arrives.
        QVERIFY(showsSpinner(screen));
        f.backend.server.clearFaults();
        f.backend.server.releaseHeldRequests();
        QTRY_VERIFY(!showsSpinner(screen));
    }

    // Messages and the time after the first (ms): how many push reloads.
    void pushReloads_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<int>("reloads");
        QTest::newRow("services") << QStringList{QStringLiteral("services")} << QList<int>{0} << 1;
        QTest::newRow("SERVICES") << QStringList{QStringLiteral("SERVICES")} << QList<int>{0} << 1;
        QTest::newRow("mixed case") << QStringList{QStringLiteral("sErViCeS")} << QList<int>{0} << 1;
        QTest::newRow("leading space") << QStringList{QStringLiteral(" services")} << QList<int>{0} << 0;
        QTest::newRow("other value") << QStringList{QStringLiteral("payslips")} << QList<int>{0} << 0;
        QTest::newRow("1.5 s apart") << QStringList{QStringLiteral("services"), QStringLiteral("services")}
                                     << QList<int>{0, 1500} << 1;
        QTest::newRow("2 s apart") << QStringList{QStringLiteral("services"), QStringLiteral("services")}
                                   << QList<int>{0, 2000} << 2;
    }
    void pushReloads() {
        QFETCH(QStringList, values);
        QFETCH(QList<int>, offsets);
        QFETCH(int, reloads);
        Fixture f;
        // Fixes the toolkit clock at 10:00, so the offsets below decide the window alone.
        const toolkit::ScopedClock clock(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
        MyServicesScreen *screen = f.openLoaded();
        // Requests made by the first load are counted out.
        const int before = f.fetches();
        QTRY_VERIFY(f.push->isActive());
        int started = 0;
        std::optional<QDateTime> last;
        for (qsizetype i = 0; i < values.size(); ++i) {
            toolkit::Clock::setNow(QDateTime(QDate(2025, 3, 4), QTime(10, 0)).addMSecs(offsets.at(i)));
            f.sendPush(values.at(i));
            // A reload counts as started when lastPushReload() changes. It starts unset, which
            // std::optional compares as nullopt.
            if (screen->state()->lastPushReload() != last) {
                ++started;
                last = screen->state()->lastPushReload();
            }
        }
        QCOMPARE(started, reloads);
        // Polled because the fetch runs after the state has noted the push.
        QTRY_COMPARE(f.fetches(), before + reloads);
        // Only the entries: no spinner, no catalogue.
        QVERIFY(!showsSpinner(screen));
    }

    void pushReloadShowsTheNewList() {
        Fixture f;
        MyServicesScreen *screen = f.openLoaded();
        QTRY_VERIFY(f.push->isActive());
        // The newest entry is removed on the server. Only a reload shows the change.
        f.backend.server.data().business().services.removeFirst();
        f.sendPush(QStringLiteral("services"));
        QTRY_COMPARE(cards(screen).size(), 2);
    }

    // A failed push reload says nothing, and its window still counts.
    void failedPushReloadIsSilent() {
        Fixture f;
        const toolkit::ScopedClock clock(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
        MyServicesScreen *screen = f.openLoaded();
        QTRY_VERIFY(f.push->isActive());
        f.backend.server.answerWith(QStringLiteral("/services"), 500);
        const int before = f.fetches();
        f.sendPush(QStringLiteral("services"));
        // The failed fetch still happened once.
        QTRY_COMPARE(f.fetches(), before + 1);
        test::settle();
        QCOMPARE(f.snackText(), QString());
        QCOMPARE(cards(screen).size(), 3);
        // One second later the push still falls inside the 2 s window of the failed reload, so no
        // new fetch follows.
        toolkit::Clock::advance(1000);
        f.sendPush(QStringLiteral("services"));
        test::settle();
        QCOMPARE(f.fetches(), before + 1);
    }
};

// QTEST_MAIN builds a QApplication, which the widgets in these tests require.
QTEST_MAIN(TestMyServicesScreen)
#include "tst_my_services_screen.moc"
