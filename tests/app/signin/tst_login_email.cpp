// The e-mail step: validation, the trimmed address, the busy state and the
// backend's refusals.

#include "app/signin/login_code_screen.h"
#include "app/signin/login_email_screen.h"
#include "app/signin/login_landing_screen.h"
#include "devserver/dev_data.h"
#include "tests/app/signin/signin_harness.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace quorvel;
using test::SignInHarness;

namespace {

// Tests for the e-mail step of sign-in, run against a harness that builds the app window with a
// fake backend. Each test gets a fresh harness in init, which presses the start button on the
// landing page so the test begins on the e-mail screen; cleanup destroys it again. The tests check
// validateLoginEmail directly, how the send button and error label follow the typed text, that the
// trimmed address goes to the pin endpoint and opens the code step, the busy state while a request
// is held, and how the backend's refusals appear in the snack bar.
const QString kPinPath = QStringLiteral("/auth/magic/pin");
// Compared character for character with the validator's result and with the error label, so any
// change to the screen's wording has to be made here as well.
const QString kInvalid = QStringLiteral("Bitte eine gültige E-Mail-Adresse eingeben");
const QString kRequired = QStringLiteral("E-Mail ist ein Pflichtfeld");

} // namespace

class TestLoginEmail : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and dropped in cleanup, so widgets, recorded requests and stored values
    // never carry over from one test function to the next.
    std::unique_ptr<SignInHarness> h;
    // Kept so later checks can confirm that the same screen is still the current page, or that it
    // sits under the code step.
    app::LoginEmailScreen *screen = nullptr;

    // These helpers look the widget up by object name on every call instead of caching it, so each
    // one follows whatever page the harness shows at that moment.
    QLineEdit *field() const { return h->inPage<QLineEdit>(QStringLiteral("loginEmailField")); }
    QPushButton *send() const { return h->inPage<QPushButton>(QStringLiteral("loginEmailSendButton")); }
    QLabel *error() const { return h->inPage<QLabel>(QStringLiteral("loginEmailError")); }
    // keyClicks sends one key event per character, so the screen's checks run after each
    // character, just as they do when a user types.
    void type(const QString &text) {
        field()->setFocus();
        QTest::keyClicks(field(), text);
    }
    // Reads the email member from the JSON body of each request recorded for the pin path, in
    // request order. A body without that member adds an empty string.
    QStringList sentAddresses() const {
        QStringList addresses;
        for (const auto &request : h->backend.server.requestsTo(kPinPath))
            addresses.append(QJsonDocument::fromJson(request.body).object().value(u"email").toString());
        return addresses;
    }

private Q_SLOTS:
    // Qt's test mode points QStandardPaths at separate test locations, so runs stay away from the
    // user's real settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // 800 wide is below the 900 at which the frame switches to the card layout, so these tests
        // run in the one-pane layout.
        h = std::make_unique<SignInHarness>(QSize(800, 900));
        QVERIFY(h->ready());
        // The start button pushes the e-mail screen. If it is not the current page afterwards,
        // init fails and the test function does not run.
        QTest::mouseClick(h->inPage<QPushButton>(QStringLiteral("loginStartButton")), Qt::LeftButton);
        screen = h->current<app::LoginEmailScreen>();
        QVERIFY(screen);
    }
    void cleanup() { h.reset(); }

    void validation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: valid
        QTest::newRow("plain") << QStringLiteral("a@b.de") << QString();
        QTest::newRow("blanks around") << QStringLiteral("  max@firma.de \t") << QString();
        QTest::newRow("sub-domains") << QStringLiteral("max.muster@mail.firma.co.uk") << QString();
        QTest::newRow("empty") << QString() << kRequired;
        QTest::newRow("only blanks") << QStringLiteral("   ") << kRequired;
        QTest::newRow("no @") << QStringLiteral("max.firma.de") << kInvalid;
        QTest::newRow("no dot after @") << QStringLiteral("max@firma") << kInvalid;
        QTest::newRow("dot only before @") << QStringLiteral("max.m@firma") << kInvalid;
        QTest::newRow("nothing after the dot") << QStringLiteral("max@firma.") << kInvalid;
        QTest::newRow("second @") << QStringLiteral("max@x@firma.de") << kInvalid;
        QTest::newRow("blank inside") << QStringLiteral("max mu@firma.de") << kInvalid;
        QTest::newRow("nothing before @") << QStringLiteral("@firma.de") << kInvalid;
        QTest::newRow("line break inside") << QStringLiteral("max@fir\nma.de") << kInvalid;
    }
    void validation() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<QString> result = app::validateLoginEmail(text);
        // value_or turns "no message" into an empty string, so this check alone cannot tell an
        // empty message from no message. The has_value comparison on the next line separates the
        // two.
        QCOMPARE(result.value_or(QString()), expected);
        QCOMPARE(result.has_value(), !expected.isEmpty());
    }

    // An absent text gets the same required message as an empty string.
    void absentTextIsRequired() { QCOMPARE(app::validateLoginEmail(std::nullopt), std::optional(kRequired)); }

    void buttonFollowsTheValidity() {
        QVERIFY(!send()->isEnabled());
        QVERIFY(!error()->isVisible()); // no message before the user typed
        type(QStringLiteral("max@firma.d"));
        QVERIFY(send()->isEnabled());
        QVERIFY(!error()->isVisible());
        QTest::keyClick(field(), Qt::Key_Backspace);
        QTest::keyClick(field(), Qt::Key_Backspace);
        QVERIFY(!send()->isEnabled());
        QVERIFY(error()->isVisible());
        QCOMPARE(error()->text(), kInvalid);
        field()->selectAll();
        QTest::keyClick(field(), Qt::Key_Delete);
        QCOMPARE(error()->text(), kRequired);
        QVERIFY(!send()->isEnabled());
        // Enter with an invalid address reaches nobody.
        QTest::keyClick(field(), Qt::Key_Return);
        // Lets any queued work run, so a request started by Enter would already be recorded when
        // the next line checks.
        QCoreApplication::processEvents();
        QVERIFY(h->backend.server.requestsTo(kPinPath).isEmpty());
    }

    void trimmedAddressIsSentAndHandedOn_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("button") << false;
        QTest::newRow("send action of the field") << true;
    }
    void trimmedAddressIsSentAndHandedOn() {
        QFETCH(bool, byEnter);
        // The seeded address gets two blanks on each side. Both the request body and the subtitle
        // must carry it without them.
        const QString email = QString::fromLatin1(devserver::seed::kSuperAdminEmail);
        type(u"  " + email + u"  ");
        if (byEnter)
            QTest::keyClick(field(), Qt::Key_Return);
        else
            QTest::mouseClick(send(), Qt::LeftButton);
        // The request completes asynchronously, so this waits until the code screen has been
        // pushed.
        QTRY_VERIFY(h->current<app::LoginCodeScreen>());
        QCOMPARE(sentAddresses(), QStringList{email});
        QCOMPARE(h->inPage<QLabel>(QStringLiteral("signInSubtitle"))->text(), u"An " + email);
        // The e-mail step stays below the code step.
        QCOMPARE(h->navigator()->depth(), 3);
        // A depth of 3 means landing, e-mail step and code step: the code step is pushed on top
        // rather than replacing the e-mail screen.
        QCOMPARE(h->navigator()->pages().at(1), screen);
        QVERIFY(!screen->isBusy());
    }

    // No token can be read without the store: the request goes out anyway.
    void sendsWithoutASecureStore() {
        // This makes the fake secure storage fail. The pin request must still go out and the code
        // step must still open.
        h->backend.secureStorage.failing = true;
        const QString email = QString::fromLatin1(devserver::seed::kTechnicianEmail);
        type(email);
        QTest::mouseClick(send(), Qt::LeftButton);
        QTRY_VERIFY(h->current<app::LoginCodeScreen>());
        QCOMPARE(sentAddresses(), QStringList{email});
    }

    void busyWhileTheRequestRuns() {
        // Keeps the pin request unanswered, so the busy state can be inspected. A held count of 1
        // proves that the first press reached the server.
        h->backend.server.holdRequests(kPinPath);
        type(QString::fromLatin1(devserver::seed::kSuperAdminEmail));
        QTest::mouseClick(send(), Qt::LeftButton);
        QTRY_COMPARE(h->backend.server.heldRequestCount(), 1);
        QVERIFY(screen->isBusy());
        QCOMPARE(send()->text(), QStringLiteral("Sendet..."));
        QVERIFY(!send()->isEnabled());
        QVERIFY(send()->findChild<QWidget *>(QStringLiteral("busySpinner"))->isVisible());
        // Another press changes nothing while it runs.
        QTest::mouseClick(send(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(h->backend.server.heldRequestCount(), 1);
    }

    // This address is not in the seed data, so the backend refuses it. The snack bar shows the
    // fixed German text on the theme's error colour for 4000 ms, and the screen stays current and
    // returns to idle.
    void unknownAddressGets418Message() {
        type(QStringLiteral("niemand@example.de"));
        QTest::mouseClick(send(), Qt::LeftButton);
        QTRY_VERIFY(!h->snackBarText().isEmpty());
        QCOMPARE(h->snackBarText(),
                 QStringLiteral(
                     "Es scheint so, als wenn die E-Mail Adresse noch nicht freigeschaltet oder registriert "
                     "ist.\nSollte es weiterhin Probleme geben, wende dich an deine Firma."));
        QCOMPARE(h->snackBarBackground(), toolkit::currentTheme().colors.error);
        QCOMPARE(h->navigator()->snackBars()->current()->durationMs(), 4000);
        QVERIFY(!screen->isBusy());
        QCOMPARE(h->currentPage(), screen);
    }

    void pendingAccountGets418Message() {
        // The seeded pending account gets the same refusal text. Only its opening words are
        // checked here.
        type(QString::fromLatin1(devserver::seed::kPendingEmail));
        QTest::mouseClick(send(), Qt::LeftButton);
        QTRY_VERIFY(h->snackBarText().startsWith(QStringLiteral("Es scheint so")));
    }

    void serverErrorShowsTheErrorText() {
        // A 500 with a message body. Unlike the refusal case, the snack bar starts with "Fehler:
        // ", names the status and does not use the error colour.
        h->backend.server.answerWith(kPinPath, 500, QByteArrayLiteral("{\"message\":\"kaputt\"}"));
        const QString typed = QString::fromLatin1(devserver::seed::kSuperAdminEmail);
        type(typed);
        QTest::mouseClick(send(), Qt::LeftButton);
        QTRY_VERIFY(!h->snackBarText().isEmpty());
        const QString text = h->snackBarText();
        QVERIFY2(text.startsWith(QStringLiteral("Fehler: ")) && text.contains(QStringLiteral("500")),
                 qPrintable(text));
        QVERIFY(h->snackBarBackground() != toolkit::currentTheme().colors.error);
        QCOMPARE(h->navigator()->snackBars()->current()->durationMs(), 4000);
        // The address stays for another try; the button is ready again.
        QCOMPARE(field()->text(), typed);
        // The button is enabled again only after the busy state ends, so this waits instead of
        // checking once.
        QTRY_VERIFY(send()->isEnabled());
        QCOMPARE(h->currentPage(), screen);
    }

    void answerWithoutTokenShowsNothing() {
        // A 200 reply without a token. The screen just returns to idle: no snack bar, no
        // navigation, and the button is ready again.
        h->backend.server.answerWith(kPinPath, 200, QByteArrayLiteral("{}"));
        type(QString::fromLatin1(devserver::seed::kSuperAdminEmail));
        QTest::mouseClick(send(), Qt::LeftButton);
        // Checked right after the click, before the event loop has delivered the reply, so the
        // busy flag has to be set as soon as the button is pressed.
        QVERIFY(screen->isBusy());
        QTRY_COMPARE(h->backend.server.requestsTo(kPinPath).size(), 1);
        QTRY_VERIFY(!screen->isBusy());
        QVERIFY(h->snackBarText().isEmpty());
        QCOMPARE(h->currentPage(), screen);
        QVERIFY(send()->isEnabled());
    }
};

// Creates the application object and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLoginEmail)
#include "tst_login_email.moc"
