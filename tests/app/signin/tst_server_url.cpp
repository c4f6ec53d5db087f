// The hidden base-URL switch: the title taps, the code dialog and the sheet.

#include "app/core/api/api_service.h"
#include "app/core/api/build_settings.h"
#include "app/signin/login_email_screen.h"
#include "app/signin/login_landing_screen.h"
#include "app/signin/server_url_pin_dialog.h"
#include "app/signin/server_url_sheet.h"
#include "app/ui/server_url_tap_title.h"
#include "devserver/dev_data.h"
#include "tests/app/signin/signin_harness.h"
#include "tests/support/await.h"
#include "tests/support/loopback_server.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace quorvel;
using app::ApiService;
using test::SignInHarness;

namespace {

// Tests for the hidden switch of the API base URL. Seven taps on the sign-in title within three
// seconds open a code dialog; the right code opens a sheet for editing the URL; applying a valid
// URL stores it in preferences, takes it into use and signs out to the start page. The timing runs
// on toolkit::Clock: init starts a ScopedClock at a fresh time before building the harness, tap
// advances that clock before each click, and cleanup destroys the harness before the clock. The
// code checked against here is read from the build settings, so the tests follow whatever code the
// build sets.
QString accessCode() {
    return QString::fromUtf8(app::build::kBaseUrlSwitchCode);
}

} // namespace

class TestServerUrl : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SignInHarness> h;
    // Started at each test's own start time in init. tap moves it forward through
    // toolkit::Clock::advance, so the gaps between taps never depend on how fast the test runs.
    std::unique_ptr<toolkit::ScopedClock> clock;

    // Looked up by name on the current page, so after navigation this returns the new page's
    // title.
    QWidget *title() const { return h->inPage(QStringLiteral("signInTitle")); }

    // Advances the fake time by afterMs and then clicks, so the gap before each tap is exactly
    // afterMs.
    void tap(QWidget *target, qint64 afterMs) {
        toolkit::Clock::advance(afterMs);
        QTest::mouseClick(target, Qt::LeftButton);
    }
    // Seven taps 100 ms apart cover 600 ms, well inside the three-second window.
    void tapSeven() {
        for (int i = 0; i < 7; ++i)
            tap(title(), 100);
    }
    // Both checks look only at the topmost overlay, so a second overlay stacked on top would make
    // them false.
    bool pinDialogOpen() const { return qobject_cast<app::ServerUrlPinDialog *>(h->topOverlay()) != nullptr; }
    bool sheetOpen() const { return qobject_cast<app::ServerUrlSheet *>(h->topOverlay()) != nullptr; }

    // Before typing, this asserts that the field hides its input (Password echo mode), then
    // confirms with the OK button.
    void enterPin(const QString &entry) {
        auto *field = h->inOverlay<QLineEdit>(QStringLiteral("serverUrlPinField"));
        QVERIFY(field);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QTest::keyClicks(field, entry);
        QTest::mouseClick(h->inOverlay<QPushButton>(QStringLiteral("serverUrlPinOk")), Qt::LeftButton);
    }
    // The whole path to the sheet: seven taps, the dialog, the correct code, then waiting for the
    // sheet.
    void openSheet() {
        tapSeven();
        QTRY_VERIFY(pinDialogOpen());
        enterPin(accessCode());
        QTRY_VERIFY(sheetOpen());
    }
    QLineEdit *urlField() const { return h->inOverlay<QLineEdit>(QStringLiteral("serverUrlField")); }
    void apply(const QString &text) {
        // The sheet opens with the current base URL already in the field, so the field is cleared
        // before the new text is typed.
        urlField()->clear();
        QTest::keyClicks(urlField(), text);
        QTest::mouseClick(h->inOverlay<QPushButton>(QStringLiteral("serverUrlApplyButton")), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // Every test starts an hour after the last one: old taps have long expired.
        static QDateTime start(QDate(2031, 3, 30), QTime(1, 0));
        // The variable is static, so it keeps its value between test functions, and each init
        // moves it another hour forward.
        start = start.addSecs(3600);
        clock = std::make_unique<toolkit::ScopedClock>(start);
        h = std::make_unique<SignInHarness>(QSize(800, 900));
        QVERIFY(h->ready());
    }
    void cleanup() {
        h.reset();
        clock.reset();
    }

    // The first gap is 0. Seven taps 500 ms apart span exactly 3000 ms and still open the dialog,
    // while 3001 ms does not, so a tap exactly 3 s old still counts. With the eighth tap at 4083
    // ms, the window back to 1083 ms holds only the six taps from 1166 ms on. In the "old tap"
    // row, the taps from 3500 ms to 4100 ms are seven, and the tap at 0 has dropped out.
    void tapsWithinThreeSeconds_data() {
        QTest::addColumn<QList<int>>("gapsMs"); // before each tap
        QTest::addColumn<bool>("opens");
        QTest::newRow("seven within 2.9 s") << QList<int>{0, 483, 483, 483, 483, 483, 485} << true;
        QTest::newRow("seven in exactly 3 s: the first tap stays")
            << QList<int>{0, 500, 500, 500, 500, 500, 500} << true;
        QTest::newRow("seven in 3.001 s") << QList<int>{0, 500, 500, 500, 500, 500, 501} << false;
        QTest::newRow("seven over 3.5 s") << QList<int>{0, 583, 583, 583, 583, 583, 585} << false;
        QTest::newRow("an eighth tap counts only the last 3 s")
            << QList<int>{0, 583, 583, 583, 583, 583, 585, 583} << false;
        QTest::newRow("an old tap is dropped, seven fresh ones open")
            << QList<int>{0, 3500, 100, 100, 100, 100, 100, 100} << true;
        QTest::newRow("six quick taps do not") << QList<int>{0, 10, 10, 10, 10, 10} << false;
    }
    void tapsWithinThreeSeconds() {
        QFETCH(QList<int>, gapsMs);
        QFETCH(bool, opens);
        for (const int gap : gapsMs)
            tap(title(), gap);
        QCoreApplication::processEvents();
        QCOMPARE(pinDialogOpen(), opens);
        // Also checks that nothing else was opened besides the dialog.
        QCOMPARE(h->overlayCount(), opens ? 1 : 0);
    }

    // Four taps on the landing title and three on the e-mail screen's title, 200 ms apart, add up
    // to seven, so the tap count is shared between title instances. After the first six, no dialog
    // is open yet.
    void tapsOnTwoTitlesCountTogether() {
        for (int i = 0; i < 4; ++i)
            tap(title(), 200);
        QTest::mouseClick(h->inPage<QPushButton>(QStringLiteral("loginStartButton")), Qt::LeftButton);
        QVERIFY(h->current<app::LoginEmailScreen>());
        QWidget *second = title();
        QVERIFY(qobject_cast<app::ServerUrlTapTitle *>(second));
        for (int i = 0; i < 2; ++i)
            tap(second, 200);
        QVERIFY(!pinDialogOpen());
        tap(second, 200);
        QTRY_VERIFY(pinDialogOpen());
    }

    // Blanks around the code are accepted. Longer entries, the first three characters alone, and
    // an empty entry are refused.
    void codeDialog_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("opensSheet");
        QTest::newRow("the code") << accessCode() << true;
        QTest::newRow("the code with a trailing space") << accessCode() + u' ' << true;
        QTest::newRow("the code between blanks") << u"  " + accessCode() + u' ' << true;
        QTest::newRow("one digit more") << accessCode() + u'1' << false;
        QTest::newRow("three digits") << accessCode().left(3) << false;
        QTest::newRow("nothing") << QString() << false;
    }
    void codeDialog() {
        QFETCH(QString, entry);
        QFETCH(bool, opensSheet);
        tapSeven();
        QTRY_VERIFY(pinDialogOpen());
        enterPin(entry);
        // The dialog closes for both right and wrong entries. Depth 1 shows that no page was
        // pushed, and the sheet opens with the URL that is in use.
        QTRY_VERIFY(!pinDialogOpen());
        QTRY_COMPARE(sheetOpen(), opensSheet);
        QCOMPARE(h->overlayCount(), opensSheet ? 1 : 0);
        QCOMPARE(h->navigator()->depth(), 1);
        if (opensSheet)
            QCOMPARE(urlField()->text(), h->backend.api.apiBaseUrl().value());
        // The taps were used up: one more tap opens nothing.
        if (!opensSheet) {
            // After a wrong entry, the seven taps are used up: the count does not stay at seven,
            // so a single further tap opens nothing.
            tap(title(), 100);
            QCoreApplication::processEvents();
            QCOMPARE(h->overlayCount(), 0);
        }
    }

    void cancelClosesTheDialog() {
        // The right code is typed, but Cancel closes the dialog without opening the sheet.
        tapSeven();
        QTRY_VERIFY(pinDialogOpen());
        QTest::keyClicks(h->inOverlay<QLineEdit>(QStringLiteral("serverUrlPinField")), accessCode());
        QTest::mouseClick(h->inOverlay<QPushButton>(QStringLiteral("serverUrlPinCancel")), Qt::LeftButton);
        QTRY_COMPARE(h->overlayCount(), 0);
        QCoreApplication::processEvents();
        QVERIFY(!sheetOpen());
    }

    // Rows refused by isAcceptableServerUrl: empty or blank text, schemes other than http(s), a
    // URL without a host, and text without a scheme, where "localhost:8080" parses with
    // "localhost" as its scheme.
    void refusedUrls_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("ftp") << QStringLiteral("ftp://files.example.de");
        QTest::newRow("no host") << QStringLiteral("https://");
        QTest::newRow("no scheme") << QStringLiteral("api.example.de");
        QTest::newRow("host as scheme") << QStringLiteral("localhost:8080");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
    }
    void refusedUrls() {
        QFETCH(QString, url);
        // The validator is checked on its own first, then through the sheet.
        QVERIFY(!app::isAcceptableServerUrl(url));
        const QString before = h->backend.api.apiBaseUrl().value();
        openSheet();
        apply(url);
        QCoreApplication::processEvents();
        QVERIFY(sheetOpen());
        auto *error = h->inOverlay<QLabel>(QStringLiteral("serverUrlError"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Bitte eine gültige URL eingeben"));
        QCOMPARE(h->backend.api.apiBaseUrl().value(), before);
        // The preferences fake records its calls. The absence of this call shows that nothing was
        // written for the refused text.
        QVERIFY(!h->backend.preferences.calls.contains(QStringLiteral("setString api_base_url")));
        // "Standard" puts the built-in URL into the field and clears the error.
        QTest::mouseClick(h->inOverlay<QPushButton>(QStringLiteral("serverUrlDefaultButton")),
                          Qt::LeftButton);
        // "Standard" puts the built-in URL into the field and hides the error label.
        QCOMPARE(urlField()->text(), ApiService::defaultApiBaseUrl());
        QVERIFY(!error->isVisible());
    }

    // The stored value is the trimmed text with no other normalisation: a trailing slash and
    // capital letters stay. An empty typed value means the row uses the "Standard" button instead
    // of typing.
    void acceptedUrlIsStoredAndSignsOut_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("https") << QStringLiteral("https://api.example.test")
                               << QStringLiteral("https://api.example.test");
        QTest::newRow("blanks trimmed, slash kept")
            << QStringLiteral("  http://127.0.0.1:8080/ ") << QStringLiteral("http://127.0.0.1:8080/");
        QTest::newRow("scheme in capitals") << QStringLiteral("HTTPS://Backend.Example.test/api")
                                            << QStringLiteral("HTTPS://Backend.Example.test/api");
        QTest::newRow("Standard") << QString() << ApiService::defaultApiBaseUrl();
    }
    void acceptedUrlIsStoredAndSignsOut() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Signs in and puts an extra value in secure storage, so the sign-out shows as the whole
        // store being emptied. Opening the e-mail step first lets the test check that navigation
        // falls back to the start page alone.
        h->backend.signInAs(QString::fromLatin1(devserver::seed::kSuperAdminId));
        h->backend.secureStorage.values.insert(QStringLiteral("sick_cache"), QStringLiteral("[]"));
        QTest::mouseClick(h->inPage<QPushButton>(QStringLiteral("loginStartButton")), Qt::LeftButton);
        QCOMPARE(h->navigator()->depth(), 2);
        openSheet();
        if (typed.isEmpty()) {
            QTest::mouseClick(h->inOverlay<QPushButton>(QStringLiteral("serverUrlDefaultButton")),
                              Qt::LeftButton);
            QTest::mouseClick(h->inOverlay<QPushButton>(QStringLiteral("serverUrlApplyButton")),
                              Qt::LeftButton);
        } else {
            apply(typed);
        }
        QTRY_COMPARE(h->backend.preferences.values.value(QStringLiteral("api_base_url")).toString(), stored);
        // Stored first, then taken into use.
        QTRY_COMPARE(h->backend.api.apiBaseUrl().value(), stored);
        // Secure storage becomes empty, which shows the sign-out that follows applying a new URL.
        QTRY_VERIFY(h->backend.secureStorage.values.isEmpty());
        QTRY_COMPARE(h->overlayCount(), 0);
        QCOMPARE(h->navigator()->depth(), 1);
        QVERIFY(h->current<app::LoginLandingScreen>());
        // No account is current any more after the sign-out.
        QVERIFY(!h->backend.api.currentAccount().value().has_value());
    }

    // A new address that cannot be stored is not used: the old one stays,
    // nobody is signed out, and the sheet says so.
    void urlThatCannotBeStored() {
        h->backend.signInAs(QString::fromLatin1(devserver::seed::kSuperAdminId));
        const QString before = h->backend.api.apiBaseUrl().value();
        // A second local server stands for the new address. A zero connection count later shows
        // that it was never contacted while the store kept failing.
        test::LoopbackServer other;
        QVERIFY(other.listen() != 0);
        // Preference writes fail from here on, so applying the new address cannot store it.
        h->backend.preferences.failingWrites = true;
        openSheet();
        apply(other.baseUrl());
        auto *error = h->inOverlay<QLabel>(QStringLiteral("serverUrlError"));
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Die Adresse konnte nicht gespeichert werden. "
                                               "Die bisherige Adresse bleibt aktiv."));
        QVERIFY(sheetOpen());
        QCOMPARE(h->backend.api.apiBaseUrl().value(), before);
        QVERIFY(h->backend.secureStorage.values.contains(QStringLiteral("access_token")));
        // The old URL and the stored token still work: fetchMe returns the signed-in super admin.
        QCOMPARE(test::await(h->backend.api.fetchMe()).id,
                 QString::fromLatin1(devserver::seed::kSuperAdminId));
        QCOMPARE(other.connections(), 0);
        // With the store back, the same sheet applies it.
        h->backend.preferences.failingWrites = false;
        // The field still holds the loopback URL, so pressing Apply again without retyping is
        // enough once writes succeed.
        QTest::mouseClick(h->inOverlay<QPushButton>(QStringLiteral("serverUrlApplyButton")), Qt::LeftButton);
        QTRY_COMPARE(h->backend.api.apiBaseUrl().value(), other.baseUrl());
        QTRY_VERIFY(h->backend.secureStorage.values.isEmpty()); // signed out as usual
        QTRY_COMPARE(h->overlayCount(), 0);
    }

    void cancelLeavesTheUrl() {
        const QString before = h->backend.api.apiBaseUrl().value();
        // Cancel discards the edited field: both the active URL and the stored preference still
        // equal the URL from before, and the start page stays current.
        openSheet();
        urlField()->setText(QStringLiteral("https://other.example.test"));
        QTest::mouseClick(h->inOverlay<QPushButton>(QStringLiteral("serverUrlCancelButton")), Qt::LeftButton);
        QTRY_COMPARE(h->overlayCount(), 0);
        QCOMPARE(h->backend.api.apiBaseUrl().value(), before);
        QCOMPARE(h->backend.preferences.values.value(QStringLiteral("api_base_url")).toString(), before);
        QVERIFY(h->current<app::LoginLandingScreen>());
    }
};

// Creates the application object and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestServerUrl)
#include "tst_server_url.moc"
