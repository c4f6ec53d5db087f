// The own sick notes and the sick report form against the devserver, with
// fake native halves of the camera permission and the image picker.

#include "app/core/model/json.h"
#include "app/core/records/sick_note.h"
#include "app/employee/sick_notes/my_sick_notes_screen.h"
#include "app/employee/sick_notes/sick_note_list_model.h"
#include "app/employee/sick_notes/sick_note_submit_screen.h"
#include "devserver/dev_data.h"
#include "devserver/sample_data.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"
#include "tests/support/self_service_harness.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_list_view.h"
#include "toolkit/widgets/pull_to_refresh.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::test;
using app::MySickNotesScreen;
using app::SickNoteSubmitScreen;
using toolkit::DateRange;
using namespace Qt::StringLiterals;

namespace {

// One role of the shown tiles, top to bottom (none while the list is hidden).
QStringList tileTexts(MySickNotesScreen *screen, int role) {
    QStringList texts;
    toolkit::CardListView *view = screen->listView();
    // A hidden list yields no tiles, so empty-state checks compare against an empty list.
    if (!view->isVisibleTo(screen))
        return texts;
    // Walks the model rows and keeps only those the view lays out with a height.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex tile = view->model()->index(row, 0);
        // A tile that has no place on the page is not shown.
        if (view->visualRect(tile).height() > 0)
            texts.append(tile.data(role).toString());
    }
    return texts;
}

// Ids of the shown tiles, in order.
QStringList tileIds(MySickNotesScreen *screen) {
    return tileTexts(screen, app::SickNoteListModel::IdRole);
}

// False both when the child does not exist and when it is hidden within the screen.
bool shown(QWidget *screen, const QString &name) {
    auto *widget = screen->findChild<QWidget *>(name);
    return widget && widget->isVisibleTo(screen);
}

// The instant of a wall-clock time on that day in the current local zone, used to build expected
// period ends such as 23:59:59.999.
qint64 localMillis(const QDate &day, const QTime &time) {
    return QDateTime(day, time, Qt::LocalTime).toMSecsSinceEpoch();
}

// Counts the devserver's notes that belong to the seeded technician; each match adds 1 as the bool
// converts to int.
int ownNotes(SelfServiceHarness &h) {
    int count = 0;
    for (const devserver::DevSickNote &note : h.backend.server.data().business().sickNotes)
        count += note.accountId == QString::fromLatin1(devserver::seed::kTechnicianId);
    return count;
}

} // namespace

class TestSickNotesScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // The own sick notes.
    void showsTheCopyFirstThenTheBackendList();
    void failedRefreshWithNothingShowsTheMessage();
    void statusLabelsAndColours();
    void reloadsWhenTheFormCloses();

    // The sick report.
    void sendingNeedsAPeriod();
    void pickerOffersItsDaysAndThePeriodChosenBefore();
    void sendsThePeriodAndNoUploadWithoutPhoto_data();
    void sendsThePeriodAndNoUploadWithoutPhoto();
    void photoChoice_data();
    void photoChoice();
    void uploadsThePhotoWithItsType_data();
    void uploadsThePhotoWithItsType();
    void failedUploadKeepsTheFormAndSendingAgainOnlyUploads();
    void removeButtonDropsThePhotoWithoutTheCamera();
    void photoGoesWithTheForm();

private:
    MySickNotesScreen *openList();
    SickNoteSubmitScreen *openForm();
    // A captured photo in the picker's own folder; returns its path.
    QString capture(const QString &name);
    // Takes a photo through the fakes.
    void takePhoto(SickNoteSubmitScreen *form, const QString &name);

    // Made new in init and dropped in cleanup, so each test starts with a fresh backend and
    // window.
    std::unique_ptr<SelfServiceHarness> m_h;
    // Both fakes are made on demand, by takePhoto or photoChoice; the no-service row of
    // photoChoice depends on their absence.
    std::unique_ptr<FakePermissionService> m_permissions;
    std::unique_ptr<FakeImagePicker> m_picker;
    // Temporary folder that capture() writes into; the form must move a chosen photo out of it.
    std::unique_ptr<QTemporaryDir> m_camera;
};

void TestSickNotesScreens::init() {
    m_h = std::make_unique<SelfServiceHarness>();
    m_camera = std::make_unique<QTemporaryDir>();
    QVERIFY(m_camera->isValid());
}

// The fakes were built on the harness's hub, so they go before the harness; the camera folder goes
// last.
void TestSickNotesScreens::cleanup() {
    m_picker.reset();
    m_permissions.reset();
    m_h.reset();
    m_camera.reset();
}

MySickNotesScreen *TestSickNotesScreens::openList() {
    auto *screen = new MySickNotesScreen(m_h->backend.api);
    // Qt's model tester checks every load and reload of the list's model.
    new QAbstractItemModelTester(screen->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 screen->listModel());
    // Shown directly as the window's page, not pushed, so it is the bottom of the stack.
    m_h->window.show(screen);
    return screen;
}

SickNoteSubmitScreen *TestSickNotesScreens::openForm() {
    // Above a first page, as it is pushed from the own sick notes.
    m_h->window.show(new QWidget);
    auto *form = new SickNoteSubmitScreen(m_h->backend.api);
    // An empty callback: these tests read the form's effects, not its result.
    m_h->navigator()->push(form, toolkit::ResultCallback());
    // Lets the push finish before the form is used.
    settle();
    return form;
}

QString TestSickNotesScreens::capture(const QString &name) {
    const QString path = m_camera->filePath(name);
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x80, 0xC0));
    // Always saved as PNG whatever the name says, so names like IMG_1.jpg hold PNG data and the
    // type can only come from the name.
    image.save(path, "PNG");
    return path;
}

void TestSickNotesScreens::takePhoto(SickNoteSubmitScreen *form, const QString &name) {
    // Created on first use with their default answers, then reused when a second photo is taken.
    if (!m_permissions)
        m_permissions = std::make_unique<FakePermissionService>(m_h->backend.hub.nativeSide());
    if (!m_picker)
        m_picker = std::make_unique<FakeImagePicker>(m_h->backend.hub.nativeSide());
    m_picker->nextPath = capture(name);
    // The old path, so the wait below also works when a photo is being replaced.
    const QString before = form->photo() ? form->photo()->path : QString();
    auto *box = form->findChild<QAbstractButton *>(u"certificatePhotoBox"_s);
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    // The photo arrives asynchronously through the fakes; taking it is done once the form holds a
    // different path.
    QVERIFY(SelfServiceHarness::waitFor(
        [form, before]() { return form->photo() && form->photo()->path != before; }));
}

void TestSickNotesScreens::showsTheCopyFirstThenTheBackendList() {
    app::SickNote cached;
    cached.id = u"cached-1"_s;
    // The cached note spans 6 to 8 January in local time, from the day's start to 23:59:59.999,
    // stored in the JSON form the list keeps under absence_cache.
    cached.start = app::Instant::fromMSecsSinceEpoch(QDate(2025, 1, 6).startOfDay().toMSecsSinceEpoch());
    cached.end = app::Instant::fromMSecsSinceEpoch(localMillis(QDate(2025, 1, 8), QTime(23, 59, 59, 999)));
    cached.status = u"APPROVED"_s;
    m_h->backend.secureStorage.values.insert(
        u"absence_cache"_s, QString::fromUtf8(app::json::write(QCborArray{app::sickNoteToJson(cached)})));
    devserver::DevServer &server = m_h->backend.server;
    // Holds GET /sick so the cached copy can be checked while the backend has not answered yet.
    server.holdRequests(u"/sick"_s);
    LogCapture log;

    MySickNotesScreen *screen = openList();
    // Waits until the screen's load really is the held request.
    QVERIFY(SelfServiceHarness::waitFor([&]() { return server.heldRequestCount() == 1; }));
    QCOMPARE(tileIds(screen), QStringList{u"cached-1"_s});
    // Cached tiles are enough: no spinner shows while the request is open.
    QVERIFY(!shown(screen, u"sickNotesSpinner"_s));
    // The period shown is worked out from the cached instants back into local days.
    QCOMPARE(tileTexts(screen, app::SickNoteListModel::PeriodRole), QStringList{u"06.01.25 - 08.01.25"_s});

    // The backend is gone: one log line, the notes stay, nothing is said.
    server.stopListening();
    QVERIFY(SelfServiceHarness::waitFor(
        [&]() { return log.anyContains(u"Fehler beim Laden der Abwesenheiten: "_s); }));
    QCOMPARE(tileIds(screen), QStringList{u"cached-1"_s});
    // With notes on the screen, a failed refresh shows no message.
    QVERIFY(m_h->snackBars().isEmpty());

    // Back again, the next refresh replaces them by the backend's list, in received order, and caches it.
    server.clearFaults();
    // Listening again, so the refresh below reaches the live server.
    QVERIFY(server.resumeListening());
    auto *refresh = screen->findChild<QAbstractButton *>(u"sickNotesRefreshButton"_s);
    QVERIFY(refresh);
    QCOMPARE(refresh->toolTip(), u"Aktualisieren"_s);
    refresh->click();
    // The devserver's seeded notes in the order it sends them; the list must keep that order.
    const QStringList seeded{QString::fromLatin1(devserver::sample::kSickPendingId),
                             QString::fromLatin1(devserver::sample::kSickRejectedId),
                             QString::fromLatin1(devserver::sample::kSickApprovedId)};
    QVERIFY(SelfServiceHarness::waitFor([&]() { return tileIds(screen) == seeded; }));
    // The cache is rewritten with the backend's three notes in the same order, which the first id
    // confirms.
    QVERIFY(SelfServiceHarness::waitFor([&]() {
        const QCborArray stored =
            app::json::parse(m_h->backend.secureStorage.values.value(u"absence_cache"_s)).toArray();
        return stored.size() == 3 && stored.at(0).toMap().value(u"id"_s).toString() == seeded.first();
    }));
    QVERIFY(m_h->snackBars().isEmpty());
}

// With nothing cached, the spinner shows while GET /sick is held; once the server goes away a
// message appears, the empty state replaces the spinner and there are no tiles.
void TestSickNotesScreens::failedRefreshWithNothingShowsTheMessage() {
    m_h->backend.server.holdRequests(u"/sick"_s);
    MySickNotesScreen *screen = openList();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return m_h->backend.server.heldRequestCount() == 1; }));
    QVERIFY(shown(screen, u"sickNotesSpinner"_s));
    m_h->backend.server.stopListening();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return !m_h->snackBars().isEmpty(); }));
    QCOMPARE(m_h->snackBars(), QStringList{u"Daten konnten nicht aktualisiert werden."_s});
    QVERIFY(shown(screen, u"sickNotesEmptyState"_s));
    QVERIFY(!shown(screen, u"sickNotesSpinner"_s));
    QVERIFY(tileIds(screen).isEmpty());
}

void TestSickNotesScreens::statusLabelsAndColours() {
    // Statuses are changed in the devserver data before the list loads, so the tiles show what the
    // backend sent.
    auto &business = m_h->backend.server.data().business();
    business.sickNoteById(QString::fromLatin1(devserver::sample::kSickPendingId))->status = u"NEW"_s;
    business.sickNoteById(QString::fromLatin1(devserver::sample::kSickRejectedId))->status = u"approved"_s;
    business.sickNoteById(QString::fromLatin1(devserver::sample::kSickApprovedId))->status = u"ARCHIVED"_s;
    MySickNotesScreen *screen = openList();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return tileIds(screen).size() == 3; }));
    const QStringList labels = tileTexts(screen, app::SickNoteListModel::StatusLabelRole);
    QList<QColor> colours;
    for (const QString &colour : tileTexts(screen, app::SickNoteListModel::StatusColorRole))
        colours.append(QColor::fromRgba(colour.toUInt()));
    // NEW and ARCHIVED pass through as labels; lower-case approved gets the approved label.
    QCOMPARE(labels, (QStringList{u"NEW"_s, u"Bestätigt"_s, u"ARCHIVED"_s}));
    // The same values the status table in the rules test gives for NEW, approved and an unknown
    // status.
    QCOMPARE(colours,
             (QList<QColor>{QColor(0xFF, 0x98, 0x00), QColor(0x4C, 0xAF, 0x50), QColor(0x9E, 0x9E, 0x9E)}));
}

void TestSickNotesScreens::reloadsWhenTheFormCloses() {
    MySickNotesScreen *screen = openList();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return tileIds(screen).size() == 3; }));
    // Loads so far, the baseline for the counts below.
    const int loads = m_h->requestCount("GET", u"/sick"_s);
    auto *card = screen->findChild<QAbstractButton *>(u"newSickNoteCard"_s);
    QVERIFY(card);
    QTest::mouseClick(card, Qt::LeftButton);
    settle();
    QVERIFY(m_h->current<SickNoteSubmitScreen>());
    // Opening the form triggers no reload.
    QCOMPARE(m_h->requestCount("GET", u"/sick"_s), loads);
    // Back without sending.
    QVERIFY(m_h->navigator()->pop());
    // Coming back from the form reloads exactly once, and the list is on top again.
    QVERIFY(SelfServiceHarness::waitFor([&]() { return m_h->requestCount("GET", u"/sick"_s) == loads + 1; }));
    QCOMPARE(m_h->currentPage(), screen);

    // The pull reloads as well, and ends with the load; a note gone from the backend leaves the list.
    auto &notes = m_h->backend.server.data().business().sickNotes;
    const QString gone = QString::fromLatin1(devserver::sample::kSickRejectedId);
    // Removed from the devserver only; the list still shows the note until it reloads.
    notes.removeIf([&](const devserver::DevSickNote &note) { return note.id == gone; });
    auto *area = screen->findChild<toolkit::PullToRefreshArea *>(u"sickNotesList"_s);
    QVERIFY(area);
    // await returns once the pull's load has ended, so the count and the refreshing flag can be
    // checked at once.
    await(area->refresh());
    QCOMPARE(m_h->requestCount("GET", u"/sick"_s), loads + 2);
    QVERIFY(!area->isRefreshing());
    settle();
    // The removed note is gone and the other two keep their order.
    QCOMPARE(tileIds(screen), (QStringList{QString::fromLatin1(devserver::sample::kSickPendingId),
                                           QString::fromLatin1(devserver::sample::kSickApprovedId)}));
}

void TestSickNotesScreens::sendingNeedsAPeriod() {
    SickNoteSubmitScreen *form = openForm();
    auto *send = form->findChild<QAbstractButton *>(u"sickNoteSubmitButton"_s);
    QVERIFY(send);
    // Without a period the submit button is disabled, and the period label shows its placeholder.
    QVERIFY(!send->isEnabled());
    auto *text = form->findChild<QLabel *>(u"sickPeriodText"_s);
    QCOMPARE(text->text(), u"Wann bist du krank?"_s);
    takePhoto(form, u"IMG_1.jpg"_s);
    QVERIFY(!send->isEnabled()); // a photo alone is not enough
    form->setPeriod(DateRange{QDate(2025, 3, 3), QDate(2025, 3, 5)});
    // The period alone enables sending; the label then shows the formatted period in bold.
    QVERIFY(send->isEnabled());
    QCOMPARE(text->text(), u"03.03.25 - 05.03.25"_s);
    QVERIFY(text->font().bold());
    // Nothing has been sent in any of this.
    QCOMPARE(m_h->requestCount("POST", u"/sick"_s), 0);
}

void TestSickNotesScreens::pickerOffersItsDaysAndThePeriodChosenBefore() {
    // Fixes the app's clock at 10 March 2025, so the picker opened from the form later uses that
    // as today.
    const toolkit::ScopedClock clock(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    const QColor primary(0xE2, 0x00, 0x74);
    const DateRange before{QDate(2025, 3, 3), QDate(2025, 3, 4)};
    const toolkit::DateRangePickerOptions dark =
        app::sickPeriodPickerOptions(QDate(2025, 3, 10), before, primary, true);
    // The range runs 30 days back and 120 days ahead of 10 March: 8 February to 8 July.
    QCOMPARE(dark.firstDate, QDate(2025, 2, 8));
    QCOMPARE(dark.lastDate, QDate(2025, 7, 8));
    // A period chosen before is offered as the initial range.
    QCOMPARE(dark.initialRange, std::optional<DateRange>(before));
    QCOMPARE(dark.colors.primary, primary);
    // The secondary colour is the primary at 30% opacity, with the same RGB.
    QVERIFY(qAbs(dark.colors.secondary.alphaF() - 0.30) < 0.005);
    QCOMPARE(dark.colors.secondary.rgb(), primary.rgb());
    QCOMPARE(dark.colors.surface, QColor(0x1E, 0x1E, 0x1E));
    // With the last argument false, no surface colour is set.
    QVERIFY(!app::sickPeriodPickerOptions(QDate(2025, 3, 10), std::nullopt, primary, false)
                 .colors.surface.isValid());

    // The field opens the picker; a confirmed range becomes the period.
    SickNoteSubmitScreen *form = openForm();
    auto *field = form->findChild<QAbstractButton *>(u"sickPeriodField"_s);
    QTest::mouseClick(field, Qt::LeftButton);
    // Returns the picker opened over the form; null would mean the click opened none.
    toolkit::DatePickerDialog *picker = toolkit::DatePickerDialog::open(form);
    QVERIFY(picker);
    QCOMPARE(picker->firstDate(), QDate(2025, 2, 8));
    QCOMPARE(picker->lastDate(), QDate(2025, 7, 8));
    // The two activated days give the range 6 to 7 March; confirm hands it to the form, which sets
    // its period asynchronously.
    picker->activateDay(QDate(2025, 3, 6));
    picker->activateDay(QDate(2025, 3, 7));
    picker->confirm();
    QVERIFY(SelfServiceHarness::waitFor([form]() { return form->period().has_value(); }));
    QCOMPARE(*form->period(), (DateRange{QDate(2025, 3, 6), QDate(2025, 3, 7)}));

    // Opened again, it shows the period chosen before; cancelling keeps it.
    QTest::mouseClick(field, Qt::LeftButton);
    picker = toolkit::DatePickerDialog::open(form);
    QVERIFY(picker);
    // Reopened, the picker preselects the form's current period.
    QCOMPARE(picker->selection(), std::optional<DateRange>(DateRange{QDate(2025, 3, 6), QDate(2025, 3, 7)}));
    picker->cancel();
    settle();
    // Cancelling leaves the period unchanged.
    QCOMPARE(*form->period(), (DateRange{QDate(2025, 3, 6), QDate(2025, 3, 7)}));
}

// One plain day and two periods across the daylight-saving changes, where start and end carry
// different offsets.
void TestSickNotesScreens::sendsThePeriodAndNoUploadWithoutPhoto_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("one day on 3 March") << QDate(2025, 3, 3) << QDate(2025, 3, 3);
    QTest::newRow("across the change to summer time") << QDate(2025, 3, 28) << QDate(2025, 3, 31);
    QTest::newRow("across the change to winter time") << QDate(2025, 10, 24) << QDate(2025, 10, 27);
}

void TestSickNotesScreens::sendsThePeriodAndNoUploadWithoutPhoto() {
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    SickNoteSubmitScreen *form = openForm();
    const QPointer<SickNoteSubmitScreen> alive(form);
    form->setPeriod(DateRange{first, last});
    QTest::mouseClick(form->findChild<QAbstractButton *>(u"sickNoteSubmitButton"_s), Qt::LeftButton);
    QVERIFY(form->isBusy());
    QVERIFY(SelfServiceHarness::waitFor([&]() { return !m_h->snackBars().isEmpty(); }));
    // The success message names the photo even though none was taken.
    QCOMPARE(m_h->snackBars(), QStringList{u"Krankmeldung und Foto erfolgreich eingereicht!"_s});
    QVERIFY(SelfServiceHarness::waitFor([&]() { return alive.isNull(); })); // closed

    const QList<devserver::RecordedRequest> posts = m_h->backend.server.requestsTo(u"/sick"_s);
    QCOMPARE(posts.size(), 1);
    // Start is the local start of the first day and end the last millisecond of the last day, both
    // in epoch milliseconds; the body holds exactly these two fields in this order.
    const QByteArray expected = "{\"start\":" + QByteArray::number(first.startOfDay().toMSecsSinceEpoch()) +
                                ",\"end\":" + QByteArray::number(localMillis(last, QTime(23, 59, 59, 999))) +
                                "}";
    QCOMPARE(posts.first().body, expected);
    // No image request and no PUT at all: without a photo the upload step is skipped.
    for (const devserver::RecordedRequest &request : m_h->backend.server.requests()) {
        QVERIFY2(!request.path.endsWith(u"/image") && request.method != "PUT", qPrintable(request.path));
    }
}

void TestSickNotesScreens::photoChoice_data() {
    QTest::addColumn<QString>("permission"); // empty: no native half answers
    QTest::addColumn<QString>("picked");     // empty: the user cancels
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("taken");
    // Without a native half the choice fails with only a log line and no message.
    QTest::newRow("no permission service") << QString() << u"IMG_1.jpg"_s << QString() << false;
    QTest::newRow("permission denied")
        << u"denied"_s << u"IMG_1.jpg"_s << u"Kamerazugriff erforderlich."_s << false;
    QTest::newRow("permanently denied")
        << u"permanentlyDenied"_s << u"IMG_1.jpg"_s << u"Kamerazugriff erforderlich."_s << false;
    // The picker is asked but returns nothing.
    QTest::newRow("cancelled") << u"granted"_s << QString() << QString() << false;
    // The picker returns a file, but its type is refused.
    QTest::newRow("HEIC refused") << u"granted"_s << u"IMG_1.HEIC"_s << u"Nur JPG oder PNG Bilder erlaubt."_s
                                  << false;
    QTest::newRow("JPEG in capitals") << u"granted"_s << u"IMG_1.JPEG"_s << QString() << true;
    QTest::newRow("png") << u"granted"_s << u"scan.png"_s << QString() << true;
}

void TestSickNotesScreens::photoChoice() {
    QFETCH(QString, permission);
    QFETCH(QString, picked);
    QFETCH(QString, message);
    QFETCH(bool, taken);
    // Fakes only exist for rows with a permission answer; without nextPath the picker answers as
    // if cancelled.
    if (!permission.isEmpty()) {
        m_permissions = std::make_unique<FakePermissionService>(m_h->backend.hub.nativeSide());
        m_permissions->answer = permission;
        m_picker = std::make_unique<FakeImagePicker>(m_h->backend.hub.nativeSide());
        if (!picked.isEmpty())
            m_picker->nextPath = capture(picked);
    }
    LogCapture log;
    SickNoteSubmitScreen *form = openForm();
    QTest::mouseClick(form->findChild<QAbstractButton *>(u"certificatePhotoBox"_s), Qt::LeftButton);
    // No native half answers here, so the only trace is the log line.
    if (permission.isEmpty()) {
        QVERIFY(
            SelfServiceHarness::waitFor([&]() { return log.anyContains(u"Fehler beim Bild wählen: "_s); }));
    } else {
        QVERIFY(SelfServiceHarness::waitFor([&]() { return !m_permissions->calls.isEmpty(); }));
        // Exactly one request, for the camera.
        QCOMPARE(m_permissions->calls, QStringList{u"request camera"_s});
        // What to wait for depends on the row: the photo when one is taken, the message when there
        // is one, otherwise the picker's call after a cancel.
        QVERIFY(SelfServiceHarness::waitFor([&]() {
            return taken                ? form->photo().has_value()
                   : !message.isEmpty() ? !m_h->snackBars().isEmpty()
                                        : !m_picker->calls.isEmpty();
        }));
    }
    QCOMPARE(m_h->snackBars(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(form->photo().has_value(), taken);
    // Only a granted permission reaches the picker, once and with these arguments; 1920.0 and 70
    // must keep their double and integer types for the map comparison.
    if (permission == u"granted") {
        QCOMPARE(m_picker->calls.size(), 1);
        QCOMPARE(m_picker->calls.first().toMap(), (QCborMap{{u"source"_s, u"camera"_s},
                                                            {u"preferredCamera"_s, u"rear"_s},
                                                            {u"maxWidth"_s, 1920.0},
                                                            {u"imageQuality"_s, 70}}));
    } else if (m_picker) {
        QVERIFY(m_picker->calls.isEmpty());
    }
    if (taken) {
        // Kept in the form's own folder, owner-only; nothing stays with the camera.
        const QString path = form->photo()->path;
        QCOMPARE(form->photo()->name, picked);
        // The copy lives outside the camera folder, and the camera's own file is gone.
        QVERIFY(!path.startsWith(m_camera->path()));
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(m_camera->filePath(picked)));
        // Group and other read and write bits must be clear on both the file and its folder.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(QFileInfo(path).absolutePath()) & others, QFileDevice::Permissions());
    }
}

void TestSickNotesScreens::uploadsThePhotoWithItsType_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("contentType");
    // The suffix sent is jpg for a JPEG name, and the content type follows the name, not the PNG
    // bytes that capture() wrote.
    QTest::newRow("JPEG in capitals") << u"IMG_1.JPEG"_s << u"jpg"_s << QByteArray("image/jpeg");
    QTest::newRow("png") << u"scan.png"_s << u"png"_s << QByteArray("image/png");
}

void TestSickNotesScreens::uploadsThePhotoWithItsType() {
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, contentType);
    SickNoteSubmitScreen *form = openForm();
    takePhoto(form, name);
    // Reads the form's own copy, the bytes the upload must deliver unchanged.
    QFile photo(form->photo()->path);
    QVERIFY(photo.open(QIODevice::ReadOnly));
    const QByteArray bytes = photo.readAll();
    form->setPeriod(DateRange{QDate(2025, 3, 3), QDate(2025, 3, 4)});
    const int notes = ownNotes(*m_h);
    form->findChild<QAbstractButton *>(u"sickNoteSubmitButton"_s)->click();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return !m_h->snackBars().isEmpty(); }));
    QCOMPARE(m_h->snackBars(), QStringList{u"Krankmeldung und Foto erfolgreich eingereicht!"_s});
    // One new note for the technician.
    QCOMPARE(ownNotes(*m_h), notes + 1);

    // Taken as the last note, where the devserver appends the created one.
    const devserver::DevSickNote &created = m_h->backend.server.data().business().sickNotes.last();
    const QList<devserver::RecordedRequest> asks =
        m_h->backend.server.requestsTo(u"/sick/"_s + created.id + u"/image"_s);
    // Exactly one request for the upload, and its body names only the suffix.
    QCOMPARE(asks.size(), 1);
    QCOMPARE(asks.first().body, "{\"suffix\":\"" + suffix.toUtf8() + "\"}");
    // The object stored under the note's image key holds the same bytes with the expected content
    // type.
    const std::optional<devserver::StoredObject> stored = m_h->backend.server.object(created.imageKey);
    QVERIFY(stored);
    QCOMPARE(stored->contentType, contentType);
    QCOMPARE(stored->bytes, bytes);
}

void TestSickNotesScreens::failedUploadKeepsTheFormAndSendingAgainOnlyUploads() {
    devserver::DevServer &server = m_h->backend.server;
    bool failStorage = true;
    // Answers every PUT under /storage/ with 503 while failStorage is set, so the note is created
    // but its photo upload fails.
    connect(&server, &devserver::DevServer::requestReceived, this,
            [&server, &failStorage](const devserver::RecordedRequest &request) {
                if (failStorage && request.method == "PUT" && request.path.startsWith(u"/storage/"))
                    server.answerWith(request.path, 503, "SlowDown", "text/plain");
            });
    SickNoteSubmitScreen *form = openForm();
    takePhoto(form, u"IMG_1.jpg"_s);
    const DateRange period{QDate(2025, 3, 3), QDate(2025, 3, 4)};
    form->setPeriod(period);
    const int notes = ownNotes(*m_h);
    auto *send = form->findChild<QAbstractButton *>(u"sickNoteSubmitButton"_s);
    send->click();
    QVERIFY(SelfServiceHarness::waitFor([&]() { return !m_h->snackBars().isEmpty(); }));
    // A single message, the error, which carries the status 503 and never the text signature=.
    QCOMPARE(m_h->snackBars().size(), 1);
    QVERIFY2(m_h->snackBars().first().startsWith(u"Fehler beim Senden: "),
             qPrintable(m_h->snackBars().first()));
    QVERIFY(m_h->snackBars().first().contains(u"503"));
    QVERIFY(!m_h->snackBars().first().contains(u"signature="));
    // The form stays filled, the note exists once.
    QCOMPARE(m_h->currentPage(), form);
    QCOMPARE(form->period(), std::optional<DateRange>(period));
    QVERIFY(form->photo().has_value());
    QVERIFY(!form->isBusy());
    QVERIFY(send->isEnabled());
    QCOMPARE(ownNotes(*m_h), notes + 1);
    const QString noteId = server.data().business().sickNotes.last().id;
    // The created note's id is kept so that sending again can reuse it.
    QCOMPARE(form->createdNoteId(), std::optional<QString>(noteId));

    // Sending again uploads to that note and creates none.
    failStorage = false;
    // Lets storage accept requests again.
    server.clearFaults();
    m_h->navigator()->snackBars()->hideCurrent(); // the next message shows at once
    const QPointer<SickNoteSubmitScreen> alive(form);
    send->click();
    // The retry succeeds and the form closes.
    QVERIFY(SelfServiceHarness::waitFor([&]() { return alive.isNull(); }));
    QCOMPARE(m_h->snackBars().last(), u"Krankmeldung und Foto erfolgreich eingereicht!"_s);
    // Still one note and one POST /sick: the retry only asked for the upload again, which makes
    // two image requests in total.
    QCOMPARE(ownNotes(*m_h), notes + 1);
    QCOMPARE(m_h->requestCount("POST", u"/sick"_s), 1);
    QCOMPARE(m_h->requestCount("POST", u"/sick/"_s + noteId + u"/image"_s), 2);
    // The note's image key now points to a stored object.
    QVERIFY(server.object(server.data().business().sickNoteById(noteId)->imageKey));
}

void TestSickNotesScreens::removeButtonDropsThePhotoWithoutTheCamera() {
    SickNoteSubmitScreen *form = openForm();
    takePhoto(form, u"IMG_1.jpg"_s);
    const QString kept = form->photo()->path;
    auto *remove = form->findChild<QAbstractButton *>(u"certificatePhotoRemove"_s);
    // The remove button shows only while there is a photo.
    QVERIFY(remove && remove->isVisibleTo(form));
    QTest::mouseClick(remove, Qt::LeftButton);
    settle();
    QVERIFY(!form->photo());
    QVERIFY(!remove->isVisibleTo(form));
    // Removing called neither the picker nor the permission service again; the single calls
    // counted here come from takePhoto.
    QCOMPARE(m_picker->calls.size(), 1);
    QCOMPARE(m_permissions->calls.size(), 1);
    // The form's copy is deleted along with the choice.
    QVERIFY(!QFile::exists(kept));
}

void TestSickNotesScreens::photoGoesWithTheForm() {
    SickNoteSubmitScreen *form = openForm();
    takePhoto(form, u"IMG_1.jpg"_s);
    const QString first = form->photo()->path;
    takePhoto(form, u"IMG_2.png"_s); // replaces the first
    const QString second = form->photo()->path;
    // Replacing a photo deletes the previous copy.
    QVERIFY(!QFile::exists(first));
    QVERIFY(QFile::exists(second));
    const QString folder = QFileInfo(second).absolutePath();
    const QPointer<SickNoteSubmitScreen> alive(form);
    // Closing the form without sending deletes its photo and then the folder that held it.
    QVERIFY(m_h->navigator()->pop());
    QVERIFY(SelfServiceHarness::waitFor([&]() { return alive.isNull(); }));
    QVERIFY(!QFile::exists(second));
    QVERIFY(!QDir(folder).exists());
}

QTEST_MAIN(TestSickNotesScreens)
#include "tst_sick_notes_screens.moc"
