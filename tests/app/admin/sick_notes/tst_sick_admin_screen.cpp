// The sick-note page through its widgets: against the devserver for loads,
// writes and stored certificate photos (whose requests it records), and
// against a scripted loopback server for photos that fail.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/detail_row.h"
#include "app/admin/common/stats_header.h"
#include "app/admin/sick_notes/certificate_view.h"
#include "app/admin/sick_notes/sick_admin_screen.h"
#include "app/admin/sick_notes/sick_admin_state.h"
#include "app/admin/sick_notes/sick_note_edit_dialog.h"
#include "app/admin/sick_notes/sick_table_cells.h"
#include "app/core/api/api_service.h"
#include "app/core/platform/platform.h"
#include "devserver/dev_data.h"
#include "devserver/sample_data.h"
#include "devserver/sample_files.h"
#include "tests/app/admin/sick_notes/sick_fixtures.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/loopback_server.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/date_picker.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;
using test::await;
using test::localAt;

namespace {

// Timeout in milliseconds for waits that depend on a devserver round trip or a photo fetch;
// shorter waits use the default of the QTRY macros.
constexpr int kWait = 10000;

// Lists every quoted key made of letters that is followed by a colon, in the order it appears in
// the raw body, so a test can check both the key order and that no extra key was sent. A parsed
// QJsonObject would not keep that order. Example: {"status":"X","start":1} gives status, start.
// Keys of nested objects would be listed too.
QStringList bodyKeys(const QByteArray &body) {
    QStringList keys;
    static const QRegularExpression key(uR"re("([A-Za-z]+)"\s*:)re"_s);
    for (auto it = key.globalMatch(QString::fromUtf8(body)); it.hasNext();)
        keys.append(it.next().captured(1));
    return keys;
}

// Returns the value text of the header card at position card; card 0 counts the shown rows and
// card 2 the current notes, as the tests below use them.
QString cardValue(const StatsHeader *header, int card) {
    return header->cards().at(card)->spec().value;
}

// A shown row: its note with what the page derived for it.
struct ShownRow {
    SickNote note;
    // Owner name as the index derives it for this note.
    QString owner;
    // Day count the index derived for the period, the value the "Tage" column sorts by.
    qint64 days = 0;
    // Status in upper case as the index holds it, compared against values such as PENDING,
    // APPROVED, NEW and REJECTED.
    QString upperStatus;
};

// Maps the view row to its position in the state's index through positionAt, then reads the note
// and its derived values at that same position, so all four fields belong to one note.
ShownRow rowAt(const SickAdminScreen *page, int row) {
    const SickIndex &index = page->state()->index();
    const qsizetype at = page->model()->positionAt(row);
    return {index.notes.at(at), index.ownerOf(at), index.daysOf(at), index.upperStatusOf(at)};
}

// Rows in display order, from view row 0 to the model's current row count.
QList<ShownRow> shownRows(const SickAdminScreen *page) {
    QList<ShownRow> rows;
    for (int row = 0; row < page->model()->rowCount(); ++row)
        rows.append(rowAt(page, row));
    return rows;
}

} // namespace

// Each test gets a new backend, a signed-in session and a new shell window from init, and cleanup
// tears them down again.
class TestSickAdminScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadsFiltersSearchesAndSortsThroughItsWidgets();
    void failedLoadSaysSoAndKeepsTheRows();
    void storedCertificateIsFetchedWithoutTheToken();
    void certificateFallbacks_data();
    void certificateFallbacks();
    void detailsShowTheNoteAndOpenItsCertificate();
    void editFromTheRowSendsThePeriodAndStatusAndReloads();

private:
    // With no page given, the page is built on the live API, so it loads from the devserver.
    SickAdminScreen *openPage(SickAdminScreen *page = nullptr);
    void pressRowButton(SickAdminScreen *page, int row, int column, int button);
    int rowOf(SickAdminScreen *page, const QString &id) const;
    template <typename T> T *topOverlay() const;
    // Recorded devserver requests for one path, filtered by HTTP method.
    QList<devserver::RecordedRequest> requests(const QByteArray &method, const QString &path) const;

    std::unique_ptr<test::ApiBackend> m_backend;
    std::unique_ptr<test::ShellWindow> m_window;
    // Replaced on every openPage, so it always watches the model of the page just opened.
    std::unique_ptr<QAbstractItemModelTester> m_modelTester;
    // Snack-bar texts in the order they were shown during the current test.
    QStringList m_snackBars;
};

// The session is signed in as the seeded company admin and the own account is fetched before the
// window is built, so every page opens with a signed-in API. The snack-bar list is cleared because
// the test object lives across all tests.
void TestSickAdminScreen::init() {
    m_backend = std::make_unique<test::ApiBackend>();
    Platform::install(m_backend->hub.appSide());
    m_backend->signInAs(QString::fromLatin1(devserver::seed::kCompanyAdminId));
    await(m_backend->api.fetchMe());
    m_window = std::make_unique<test::ShellWindow>(QSize(1280, 900), m_backend->api);
    m_snackBars.clear();
    connect(m_window->navigator()->snackBars(), &toolkit::SnackBarHost::snackBarShown, this,
            [this](toolkit::SnackBar *bar) { m_snackBars.append(bar->text()); });
}

// Teardown runs in reverse order: the model tester goes first, while the model it watches still
// exists. The platform is uninstalled before the backend, whose hub it was installed from, is
// destroyed.
void TestSickAdminScreen::cleanup() {
    m_modelTester.reset();
    m_window.reset();
    Platform::install(nullptr);
    m_backend.reset();
}

// The page is handed to the window, which shows it. The tester is attached before show, so it also
// sees the first load. settle lets layout and the start of the load run before the test goes on.
SickAdminScreen *TestSickAdminScreen::openPage(SickAdminScreen *page) {
    if (!page)
        page = new SickAdminScreen(m_backend->api);
    // The table model keeps the model rules through every load, filter and sort.
    m_modelTester = std::make_unique<QAbstractItemModelTester>(
        page->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_window->show(page);
    test::settle();
    return page;
}

// Returns the view row of the note with this id, or -1 if it is filtered out or absent. It does a
// linear scan over the shown rows.
int TestSickAdminScreen::rowOf(SickAdminScreen *page, const QString &id) const {
    const QList<ShownRow> rows = shownRows(page);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).note.id == id)
            return i;
    }
    return -1;
}

// Clicks one of the buttons the delegate draws in a cell. The cell is scrolled into view first and
// the scroll is settled, because visualRect and the button rectangles are in viewport coordinates.
// button indexes the delegate's list of rectangles for that cell.
void TestSickAdminScreen::pressRowButton(SickAdminScreen *page, int row, int column, int button) {
    AdminTableView *table = page->table();
    const QModelIndex index = page->model()->index(row, column);
    table->scrollTo(index);
    test::settle();
    const QRect rect = table->cellDelegate()->buttonRects(table->visualRect(index), index).at(button);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// Returns the content of the topmost overlay cast to T, or null when no overlay is open or the
// content is another type.
template <typename T> T *TestSickAdminScreen::topOverlay() const {
    toolkit::ModalOverlay *overlay = m_window->navigator()->overlays()->top();
    return overlay ? qobject_cast<T *>(overlay->content()) : nullptr;
}

// Matches the method bytes exactly, for example "GET" or "POST".
QList<devserver::RecordedRequest> TestSickAdminScreen::requests(const QByteArray &method,
                                                                const QString &path) const {
    QList<devserver::RecordedRequest> matching;
    for (const devserver::RecordedRequest &r : m_backend->server.requestsTo(path)) {
        if (r.method == method)
            matching.append(r);
    }
    return matching;
}

// The expected notes are fetched straight from the API, so the counts below do not depend on what
// the page shows. More than ten are needed for the filter and sort checks to mean something.
void TestSickAdminScreen::loadsFiltersSearchesAndSortsThroughItsWidgets() {
    const QList<SickNote> all = await(m_backend->api.fetchAdminSickNotes());
    QVERIFY(all.size() > 10);
    SickAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    QCOMPARE(page->model()->rowCount(), int(all.size()));
    QCOMPARE(cardValue(page->statsHeader(), 0), QString::number(all.size()));
    // Newest start first.
    const QList<ShownRow> rows = shownRows(page);
    for (int i = 1; i < rows.size(); ++i)
        QVERIFY(rows.at(i - 1).note.start >= rows.at(i).note.start);
    // The widths measured with the load, off the UI thread, hold every owner
    // and status label as the table's own font draws them.
    const QList<qreal> &widths = page->table()->contentWidths();
    // Every row is checked, because the widths were measured once for all rows at load time. The
    // status column must be at least 16 px wider than its text.
    for (int row = 0; row < page->model()->rowCount(); ++row) {
        const QModelIndex owner = page->model()->index(row, kSickOwnerColumn);
        const QModelIndex status = page->model()->index(row, kSickStatusColumn);
        QVERIFY(widths.at(kSickOwnerColumn) >= measureTableText(owner.data().toString(), TableText::Body));
        QVERIFY(widths.at(kSickStatusColumn) >=
                measureTableText(status.data().toString(), TableText::Body) + 16);
    }
    // The table card of the scrolling page: 0.55 of the body, within 280..520.
    QVERIFY(page->tableCard()->height() >= 280 && page->tableCard()->height() <= 520);

    // "prüfung" finds the PENDING notes; the cards count what is shown.
    page->filterPanel()->searchField()->setText(u"prüfung"_s); // keyClicks types ASCII only
    // Polled, since the search may be applied after the text changes rather than at once.
    QTRY_VERIFY(page->model()->rowCount() > 0);
    const qsizetype pending = std::count_if(
        all.begin(), all.end(), [](const SickNote &n) { return n.status.toUpper() == u"PENDING"; });
    QCOMPARE(page->model()->rowCount(), int(pending));
    for (const ShownRow &row : shownRows(page))
        QCOMPARE(row.upperStatus, u"PENDING"_s);
    QCOMPARE(cardValue(page->statsHeader(), 0), QString::number(pending));
    page->filterPanel()->searchField()->clear();
    QCOMPARE(page->model()->rowCount(), int(all.size()));

    // "Aktuell": only notes whose period holds now; the card agrees.
    QTest::mouseClick(page->currentChip(), Qt::LeftButton);
    // Now is read from the toolkit clock, and the check takes both ends of the period as
    // inclusive.
    const qint64 now = toolkit::Clock::currentMSecsSinceEpoch();
    QVERIFY(page->model()->rowCount() > 0);
    for (const ShownRow &row : shownRows(page))
        QVERIFY(row.note.start.toMSecsSinceEpoch() <= now && now <= row.note.end.toMSecsSinceEpoch());
    QCOMPARE(cardValue(page->statsHeader(), 2), QString::number(page->model()->rowCount()));
    QVERIFY(page->currentChip()->isSelected());
    // The second click clears the chip, so the status section starts from the full list.
    QTest::mouseClick(page->currentChip(), Qt::LeftButton);

    // A status chip, by its label; tapped again it clears.
    const QList<toolkit::Chip *> chips = page->statusChips();
    QVERIFY(!chips.isEmpty());
    toolkit::Chip *approved = nullptr;
    for (toolkit::Chip *chip : chips) {
        if (chip->text() == u"Bestätigt"_s)
            approved = chip;
    }
    QVERIFY(approved);
    QTest::mouseClick(approved, Qt::LeftButton);
    for (const ShownRow &row : shownRows(page))
        QCOMPARE(row.upperStatus, u"APPROVED"_s);
    QTest::mouseClick(approved, Qt::LeftButton);
    QCOMPARE(page->model()->rowCount(), int(all.size()));
    // The chip values stay whatever the filters.
    QCOMPARE(page->statusChips().size(), chips.size());

    // A header tap sorts "Tage" ascending, a second one descending.
    AdminHeaderView *header = page->table()->header();
    // The click point is the centre of the days section, in header viewport coordinates.
    const int x = header->sectionViewportPosition(kSickDaysColumn) + header->sectionSize(kSickDaysColumn) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    // The first tap sorts ascending, stored as the column paired with true.
    QCOMPARE(page->state()->sort(), (SortState{kSickDaysColumn, true}));
    for (int i = 1; i < page->model()->rowCount(); ++i)
        QVERIFY(rowAt(page, i - 1).days <= rowAt(page, i).days);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    // Descending order is checked only by comparing the first and the last row.
    QVERIFY(rowAt(page, 0).days >= rowAt(page, page->model()->rowCount() - 1).days);
}

// After a good load the list endpoint is set to answer 500. The refresh must show a snack bar
// starting with "Fehler: ", end the loading state, and leave the earlier rows in place.
void TestSickAdminScreen::failedLoadSaysSoAndKeepsTheRows() {
    SickAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    const int shown = page->model()->rowCount();
    QVERIFY(shown > 0);
    m_backend->server.answerWith(u"/sick/admin"_s, 500, R"({"message":"kaputt"})");
    page->refreshButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_snackBars.isEmpty(), kWait);
    QVERIFY2(m_snackBars.first().startsWith(u"Fehler: "_s), qPrintable(m_snackBars.first()));
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(page->model()->rowCount(), shown);
}

// A seeded approved note whose image points at the devserver's own storage is used. The request
// log is cleared just before the click, so the photo fetch is the only request recorded.
void TestSickAdminScreen::storedCertificateIsFetchedWithoutTheToken() {
    SickAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    const int row = rowOf(page, QString::fromLatin1(devserver::sample::kSickApprovedId));
    QVERIFY(row >= 0);
    const SickNote note = rowAt(page, row).note;
    QVERIFY(note.image && note.image->startsWith(u"http://127.0.0.1"_s));
    m_backend->server.clearRequests();
    pressRowButton(page, row, kSickCertificateColumn, 0);
    CertificateView *view = nullptr;
    QTRY_VERIFY((view = m_window->navigator()->findChild<CertificateView *>()) != nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), CertificateView::State::Shown, kWait);
    // The certificate view opens at a fixed 560 by 420.
    QCOMPARE(view->size(), QSize(560, 420));
    // The photo came from the pre-signed address, with no token and no header of the application.
    const QList<devserver::RecordedRequest> &all = m_backend->server.requests();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().method, QByteArray("GET"));
    QVERIFY(all.first().path.startsWith(u"/storage/"_s));
    QVERIFY(!all.first().hasHeader("Authorization"));
    QVERIFY(!all.first().hasHeader("Content-Type"));

    // Zoom stays within 0.8x to 4x of the fitted size; a picture no larger than the view does not pan.
    const QSizeF fitted = view->imageRect().size();
    QVERIFY(qAbs(fitted.height() - 420) < 1 || qAbs(fitted.width() - 560) < 1);
    // 1.5 to the 20th power is far above 4, so the zoom must stop at kMaxZoom, and the width must
    // be 4 times the fitted width.
    for (int i = 0; i < 20; ++i)
        view->zoomBy(1.5, QPointF(280, 210));
    QCOMPARE(view->zoom(), CertificateView::kMaxZoom);
    QVERIFY(qAbs(view->imageRect().width() - fitted.width() * 4) < 1);
    // Panned far, the picture still covers the view.
    view->panBy({5000, 5000});
    // Panned by 5000 in both directions, the picture still reaches past every edge of the view.
    QVERIFY(view->imageRect().left() <= 0 && view->imageRect().top() <= 0);
    QVERIFY(view->imageRect().right() >= 560 && view->imageRect().bottom() >= 420);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_0);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(view, Qt::Key_Minus);
    // Ten minus presses from there must stop at kMinZoom.
    QCOMPARE(view->zoom(), CertificateView::kMinZoom);
    view->panBy({300, 0});
    // At the smallest zoom the picture is no larger than the view, so a pan leaves the offset at
    // zero.
    QCOMPARE(view->offset(), QPointF());
}

void TestSickAdminScreen::certificateFallbacks_data() {
    // image is the note's certificate reference; status and bytes are what the loopback server
    // answers; dialog says whether the certificate view is expected to open.
    QTest::addColumn<QString>("image"); // "%1": the loopback server's address
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("bytes that are no image") << u"%1/au.png"_s << 200 << QByteArray("kein Bild") << true;
    QTest::newRow("an address that fails") << u"%1/au.png"_s << 404 << QByteArray() << true;
    QTest::newRow("Base64 that is no image")
        << QString::fromLatin1(QByteArray("kein Bild").toBase64()) << 200 << QByteArray() << true;
    QTest::newRow("http on another host")
        << u"http://zertifikate.example.invalid/au.png"_s << 200 << QByteArray() << true;
    // The exclamation mark and the space are outside the Base64 alphabet, so this reference is
    // neither an address nor Base64. It is the only case expected to end in a snack bar instead of
    // the view.
    QTest::newRow("text that does not decode") << u"kein Bild!"_s << 200 << QByteArray() << false;
}

void TestSickAdminScreen::certificateFallbacks() {
    QFETCH(QString, image);
    QFETCH(int, status);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, dialog);
    test::LoopbackServer photos;
    QVERIFY(photos.listen() != 0);
    photos.setScript(test::LoopbackServer::answer(status, bytes));
    // Only references that contain %1 are pointed at the loopback server; the others are used as
    // written.
    const QString reference = image.contains(u"%1"_s) ? image.arg(photos.baseUrl()) : image;
    // The services come from the API, but fetchData is replaced, so the page loads one fixed NEW
    // note with no owner and the given image reference.
    SickAdminServices services = apiSickAdminServices(m_backend->api);
    services.fetchData = [reference]() -> QCoro::Task<SickAdminData> {
        SickAdminData data;
        data.notes = {test::sickNote(u"n1"_s, std::nullopt, localAt(2025, 3, 3), localAt(2025, 3, 5),
                                     u"NEW"_s, reference)};
        co_return data;
    };
    SickAdminScreen *page = openPage(new SickAdminScreen(services));
    QTRY_VERIFY(!page->isLoading());
    QCOMPARE(page->model()->rowCount(), 1);
    pressRowButton(page, 0, kSickCertificateColumn, 0);
    // The no-dialog case expects exactly one snack bar, shown for 4000 ms, and no overlay.
    if (!dialog) {
        QTRY_COMPARE(m_snackBars, QStringList{u"Attest konnte nicht geladen werden."_s});
        QCOMPARE(m_window->navigator()->snackBars()->current()->options().durationMs, 4000);
        QCOMPARE(m_window->navigator()->overlays()->count(), 0);
        return;
    }
    CertificateView *view = nullptr;
    QTRY_VERIFY((view = m_window->navigator()->findChild<CertificateView *>()) != nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(view->state(), CertificateView::State::Unavailable, kWait);
    QCOMPARE(view->accessibleDescription(), u"Vorschau nicht verfügbar"_s);
    // Only loopback addresses reached the server, and none carried a token.
    for (const test::LoopbackServer::Received &r : photos.requests())
        QVERIFY(!r.header("Authorization"));
    // Exactly one request reaches the loopback server when the reference points at it, and none in
    // the Base64 and other-host cases.
    QCOMPARE(photos.requests().size(), reference.startsWith(photos.baseUrl()) ? 1 : 0);
    QVERIFY(m_snackBars.isEmpty());
}

void TestSickAdminScreen::detailsShowTheNoteAndOpenItsCertificate() {
    // The photo is the devserver's certificate data URI number 0, so no request is needed to show
    // it.
    const QString photo = devserver::certificateDataUri(0);
    SickAdminServices services = apiSickAdminServices(m_backend->api);
    services.fetchData = [photo]() -> QCoro::Task<SickAdminData> {
        SickAdminData data;
        Account owner;
        owner.id = u"a1"_s;
        owner.firstname = u"Lukas"_s;
        owner.lastname = u"Hoffmann"_s;
        data.accounts = {owner};
        // "with" belongs to a1 and runs from 3 March to 5 March 23:59:59.999, so three days.
        // "without" names the account gone, which is not among the accounts, and starts and ends
        // on 3 February, so one day.
        data.notes = {
            test::sickNote(u"with"_s, u"a1"_s, localAt(2025, 3, 3), localAt(2025, 3, 5, 23, 59, 59, 999),
                           u"pending"_s, photo),
            test::sickNote(u"without"_s, u"gone"_s, localAt(2025, 2, 3), localAt(2025, 2, 3), u"NEW"_s)};
        co_return data;
    };
    SickAdminScreen *page = openPage(new SickAdminScreen(services));
    QTRY_VERIFY(!page->isLoading());

    pressRowButton(page, rowOf(page, u"without"_s), kSickActionsColumn, kSickDetailsButton);
    QWidget *details = nullptr;
    QTRY_VERIFY((details = m_window->navigator()->findChild<QWidget *>(u"adminDetailsDialog"_s)) != nullptr);
    QStringList values;
    for (DetailRow *row : details->findChildren<DetailRow *>())
        values.append(row->labelLabel()->text() + u'=' + row->valueLabel()->text());
    // Unknown owners show as "Unbekannt", a period of a single day counts as 1, and NEW shows as
    // "Eingereicht".
    QCOMPARE(values, (QStringList{u"Mitarbeiter=Unbekannt"_s, u"Zeitraum=03.02.2025 – 03.02.2025"_s,
                                  u"Dauer=1 Tage"_s, u"Status=Eingereicht"_s}));
    QVERIFY(details->findChild<QLabel *>(u"certificateMissing"_s));
    QVERIFY(!details->findChild<QPushButton *>(u"certificateOpenButton"_s));
    // All overlays are closed, and the count is awaited at zero, before the second details dialog
    // is opened.
    m_window->navigator()->overlays()->closeAll();
    QTRY_COMPARE(m_window->navigator()->overlays()->count(), 0);

    pressRowButton(page, rowOf(page, u"with"_s), kSickActionsColumn, kSickDetailsButton);
    QTRY_VERIFY((details = m_window->navigator()->findChild<QWidget *>(u"adminDetailsDialog"_s)) != nullptr);
    // The third detail row is the duration; 3 to 5 March counts 3 days.
    QCOMPARE(details->findChildren<DetailRow *>().at(2)->valueLabel()->text(), u"3 Tage"_s);
    QPushButton *open = details->findChild<QPushButton *>(u"certificateOpenButton"_s);
    QVERIFY(open);
    QCOMPARE(open->text(), u"Ansehen"_s);
    open->click();
    // The details close first; the certificate opens over the page with the picture.
    CertificateView *view = nullptr;
    // The view is looked up inside the top overlay, and the overlay count is 1, which shows that
    // the details dialog closed and the certificate sits directly over the page.
    QTRY_VERIFY((view = topOverlay<QWidget>() ? topOverlay<QWidget>()->findChild<CertificateView *>()
                                              : nullptr) != nullptr);
    QCOMPARE(m_window->navigator()->overlays()->count(), 1);
    QCOMPARE(view->state(), CertificateView::State::Shown);
}

void TestSickAdminScreen::editFromTheRowSendsThePeriodAndStatusAndReloads() {
    // The clock is pinned to 10 June 2026, 12:00 local, so the date picker's range below is fixed:
    // 10 June 2025 to 9 June 2028.
    toolkit::ScopedClock clock(localAt(2026, 6, 10, 12));
    SickAdminScreen *page = openPage();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    int row = -1;
    // The first NEW row in display order is the target.
    for (int i = 0; i < page->model()->rowCount() && row < 0; ++i) {
        if (rowAt(page, i).upperStatus == u"NEW")
            row = i;
    }
    QVERIFY(row >= 0);
    const ShownRow target = rowAt(page, row);
    const QString path = u"/sick/admin/"_s + target.note.id;
    // The list reads are counted before the edit, so the reload after a save shows up as exactly
    // one more GET.
    const int reads = int(requests("GET", u"/sick/admin"_s).size());

    // NEW opens as "In Prüfung"; saved unchanged, the stored period goes out.
    pressRowButton(page, row, kSickActionsColumn, kSickEditButton);
    SickNoteEditDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = topOverlay<SickNoteEditDialog>()) != nullptr);
    QCOMPARE(dialog->statusField()->currentText(), u"In Prüfung"_s);
    QCOMPARE(dialog->findChild<QLabel *>(u"technicianName"_s)->text(), target.owner);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->navigator()->overlays()->count(), 0, kWait);
    QList<devserver::RecordedRequest> posts = requests("POST", path);
    QCOMPARE(posts.size(), 1);
    // The body must carry exactly status, start and end in this order. start and end are epoch
    // milliseconds, read as JSON doubles.
    QCOMPARE(bodyKeys(posts.first().body), (QStringList{u"status"_s, u"start"_s, u"end"_s}));
    QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
    QCOMPARE(body.value(u"status"_s).toString(), u"PENDING"_s);
    QCOMPARE(qint64(body.value(u"start"_s).toDouble()), target.note.start.toMSecsSinceEpoch());
    QCOMPARE(qint64(body.value(u"end"_s).toDouble()), target.note.end.toMSecsSinceEpoch());
    // A successful save triggers exactly one reload of the list.
    QTRY_COMPARE_WITH_TIMEOUT(int(requests("GET", u"/sick/admin"_s).size()), reads + 1, kWait);
    QTRY_VERIFY(!page->isLoading());

    // A failed save says so for 4 s and keeps the dialog and its values.
    row = rowOf(page, target.note.id);
    pressRowButton(page, row, kSickActionsColumn, kSickEditButton);
    QTRY_VERIFY((dialog = topOverlay<SickNoteEditDialog>()) != nullptr);
    // The status is chosen by its item data rather than its label.
    dialog->statusField()->setCurrentIndex(dialog->statusField()->findData(u"REJECTED"_s));
    dialog->periodBox()->click();
    toolkit::DatePickerDialog *picker = nullptr;
    QTRY_VERIFY((picker = toolkit::DatePickerDialog::open(dialog)) != nullptr);
    QCOMPARE(picker->firstDate(), QDate(2025, 6, 10));
    QCOMPARE(picker->lastDate(), QDate(2028, 6, 9));
    // The first activated day sets the start of the range and the second one its end.
    picker->activateDay(QDate(2026, 3, 3));
    picker->activateDay(QDate(2026, 3, 5));
    picker->confirm();
    QTRY_COMPARE(dialog->periodBox()->text(), u"03.03.2026 - 05.03.2026"_s);
    // The fault is set only now, so it hits only the save POST to this note's path.
    m_backend->server.answerWith(path, 500, R"({"message":"kaputt"})");
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_snackBars.isEmpty(), kWait);
    QVERIFY2(m_snackBars.last().startsWith(u"Fehler: "_s), qPrintable(m_snackBars.last()));
    // Busy must end after the failure, while the same dialog stays on top with the chosen status.
    QTRY_VERIFY(!dialog->isBusy());
    QVERIFY(topOverlay<SickNoteEditDialog>() == dialog);
    QCOMPARE(dialog->selectedStatus(), u"REJECTED"_s);

    // Tried again: 3 March 00:00 and 5 March 00:00 local, as picked.
    m_backend->server.clearFaults();
    const int readsBeforeRetry = int(requests("GET", u"/sick/admin"_s).size());
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->navigator()->overlays()->count(), 0, kWait);
    posts = requests("POST", path);
    body = QJsonDocument::fromJson(posts.last().body).object();
    QCOMPARE(body.value(u"status"_s).toString(), u"REJECTED"_s);
    // Both ends are sent as midnight local time of the picked days; the end is not moved to the
    // end of its day.
    QCOMPARE(qint64(body.value(u"start"_s).toDouble()), localAt(2026, 3, 3).toMSecsSinceEpoch());
    QCOMPARE(qint64(body.value(u"end"_s).toDouble()), localAt(2026, 3, 5).toMSecsSinceEpoch());
    // The page may not have started its reload yet when the dialog closes.
    QTRY_COMPARE_WITH_TIMEOUT(int(requests("GET", u"/sick/admin"_s).size()), readsBeforeRetry + 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), kWait);
    const int after = rowOf(page, target.note.id);
    QVERIFY(after >= 0);
    QCOMPARE(rowAt(page, after).upperStatus, u"REJECTED"_s);
    // The day count is inclusive: 3, 4 and 5 March give 3.
    QCOMPARE(rowAt(page, after).days, qint64(3));
}

QTEST_MAIN(TestSickAdminScreen)
#include "tst_sick_admin_screen.moc"
