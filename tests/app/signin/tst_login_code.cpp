// The code step: the six boxes, pasting, the clipboard banner and the
// verification with its two kinds of failure.

#include "app/core/api/api_service.h"
#include "app/root/auth_wrapper.h"
#include "app/signin/clipboard_otp_banner.h"
#include "app/signin/code_digit_box.h"
#include "app/signin/login_code_screen.h"
#include "app/signin/login_email_screen.h"
#include "app/signin/login_landing_screen.h"
#include "devserver/dev_data.h"
#include "tests/app/signin/signin_harness.h"
#include "tests/support/await.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace quorvel;
using app::ApiService;
using test::SignInHarness;

namespace {

// Requests to this path carry the typed code in their JSON body; tests hold them to keep a
// verification pending, or make the path answer with an error.
const QString kCompletePath = QStringLiteral("/auth/magic/pin/complete");
// These are the expected user-facing texts, compared exactly: the inline error for a refused code,
// the text for any other failure, and the one for an unusable secure store.
const QString kRejected = QStringLiteral("Code ungültig oder abgelaufen");
const QString kSystem = QStringLiteral("Systemfehler, bitte erneut versuchen");
const QString kNoStore =
    QStringLiteral("Der sichere Speicher des Systems ist nicht verfügbar. Anmeldung nicht möglich.");

} // namespace

// Each test starts from init(), with a fresh harness at 800 by 900 pixels and the code step open
// for the seeded super administrator; cleanup() drops it all again.
class TestLoginCode : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SignInHarness> h;
    app::LoginCodeScreen *screen = nullptr;
    QString email;

    // Joins the six box texts with '|', so an empty row reads "|||||" and three filled boxes read
    // "1|2|3|||".
    QString boxes() const {
        QStringList texts;
        for (int i = 0; i < 6; ++i)
            texts.append(screen->box(i)->text());
        return texts.join(u'|');
    }
    // Returns -1 when the focus is anywhere but the six boxes.
    int focusedBox() const {
        for (int i = 0; i < 6; ++i) {
            if (QApplication::focusWidget() == screen->box(i))
                return i;
        }
        return -1;
    }
    // Types into whichever box has the focus, as a user's keyboard does.
    void typeDigits(const QString &digits) {
        // Sends one key at a time to whatever has the focus at that moment, so the box's own
        // advance to the next box decides where each digit lands.
        for (const QChar digit : digits)
            QTest::keyClicks(QApplication::focusWidget(), QString(digit));
    }
    // Collects the "pin" field of every recorded request to the complete path, in order, so a
    // duplicate send shows up as a second entry.
    QStringList sentPins() const {
        QStringList pins;
        for (const auto &request : h->backend.server.requestsTo(kCompletePath))
            pins.append(QJsonDocument::fromJson(request.body).object().value(u"pin").toString());
        return pins;
    }
    QLabel *errorLabel() const { return h->inPage<QLabel>(QStringLiteral("loginCodeError")); }
    QWidget *banner() const { return h->inPage(QStringLiteral("clipboardOtpBanner")); }
    // False when the page has no banner at all.
    bool bannerShown() const { return banner() && banner()->isVisible(); }
    // Offers `clipboard` and waits until the banner is laid out, so that clicks land on its parts.
    void offer(const QString &clipboard) {
        QApplication::clipboard()->setText(clipboard);
        screen->checkClipboardForCode();
        QVERIFY(bannerShown());
        QWidget *paste = h->inPage(QStringLiteral("clipboardOtpPasteButton"));
        // Clicks need real geometry, so this waits until the paste button has a width and the
        // banner is tall enough to hold it.
        QTRY_VERIFY(paste->width() > 0 && banner()->height() >= paste->height());
    }
    // Any six digits other than the mailed code: 111111 when the mailed code is 000000, otherwise
    // 000000.
    QString wrongPin() {
        return h->mailedPin(email) == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    }

    void openCodeStep(const QString &address) {
        email = address;
        // Replacing the whole stack puts the landing page at the bottom. The start button's click
        // then adds one page, so with the code step the stack is three deep, as the success test
        // expects.
        h->navigator()->replaceAll(new app::LoginLandingScreen(h->backend.api));
        // The attempt is started through the service directly, which gives the token the code step
        // is built with.
        const QString token = h->startAttempt(email);
        QTest::mouseClick(h->inPage<QPushButton>(QStringLiteral("loginStartButton")), Qt::LeftButton);
        h->navigator()->push(new app::LoginCodeScreen(h->backend.api, email, token),
                             toolkit::ResultCallback());
        screen = h->current<app::LoginCodeScreen>();
        QVERIFY(screen);
        // The step puts the focus into the first box once it is shown; the
        // box may hold it already (the navigator focuses a new page), so let
        // the step's own deferred focusing run too before the test moves it.
        QTRY_COMPARE(focusedBox(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(focusedBox(), 0);
    }

private Q_SLOTS:
    // Qt's test mode points the standard writable locations at test directories, so settings the
    // app writes stay apart from a user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // Narrow: the one-pane layout draws much faster, and the boxes behave alike.
        h = std::make_unique<SignInHarness>(QSize(800, 900));
        // If the window never becomes active the test stops here, before any focus checks.
        QVERIFY(h->ready());
        openCodeStep(QString::fromLatin1(devserver::seed::kSuperAdminEmail));
    }
    void cleanup() {
        // The screen belongs to the harness's pages, so the pointer is dropped before the harness
        // that destroys them.
        screen = nullptr;
        h.reset();
    }

    // The rows pin a clamp of (available − 50) / 6 between 42 and 64. For example, 302 gives 252 /
    // 6 = 42, 400 gives 350 / 6 ≈ 58.3, taken as 58, and 434 gives 384 / 6 = 64. The 50 matches
    // the five 10-pixel gaps checked in the next test.
    void boxWidth_data() {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("width");
        QTest::newRow("narrow: at least 42") << 200 << 42;
        QTest::newRow("302: exactly 42") << 302 << 42;
        QTest::newRow("(400 - 50) / 6") << 400 << 58;
        QTest::newRow("434: exactly 64") << 434 << 64;
        QTest::newRow("wide: at most 64") << 1000 << 64;
    }
    void boxWidth() {
        QFETCH(int, available);
        QFETCH(int, width);
        QCOMPARE(app::codeDigitBoxWidth(available), width);
    }

    void boxesTakeTheirWidthFromTheRow() {
        QWidget *row = h->inPage(QStringLiteral("codeDigitRow"));
        // QTRY waits for the layout to size the row after the page is shown.
        QTRY_COMPARE(screen->box(0)->width(), app::codeDigitBoxWidth(row->width()));
        for (int i = 1; i < 6; ++i)
            QCOMPARE(screen->box(i)->x() - screen->box(i - 1)->geometry().right() - 1, 10);
    }

    void typingSixDigitsVerifiesWithoutAPress() {
        // Holding the request keeps the verification pending, so the busy state and the button
        // text can still be seen.
        h->backend.server.holdRequests(kCompletePath);
        const QString pin = h->mailedPin(email);
        for (int i = 0; i < 6; ++i) {
            // Before each digit is typed, the focus must already have moved on to box i.
            QCOMPARE(focusedBox(), i);
            typeDigits(pin.mid(i, 1));
        }
        QString spread;
        for (const QChar digit : pin)
            spread += (spread.isEmpty() ? QString() : QStringLiteral("|")) + digit;
        QCOMPARE(boxes(), spread);
        QVERIFY(screen->isBusy());
        auto *confirm = h->inPage<QPushButton>(QStringLiteral("loginCodeConfirmButton"));
        QCOMPARE(confirm->text(), QStringLiteral("Prüfe Code..."));
        QVERIFY(!confirm->isEnabled());
        // The request goes out asynchronously, and exactly one carrying the typed code is
        // expected.
        QTRY_COMPARE(sentPins(), QStringList{pin});
    }

    void lettersAreNotTaken() {
        QTest::keyClicks(screen->box(0), QStringLiteral("a"));
        QCOMPARE(boxes(), QStringLiteral("|||||"));
        QCOMPARE(focusedBox(), 0);
    }

    void deletingMovesTheFocusBack() {
        typeDigits(QStringLiteral("1234"));
        QCOMPARE(focusedBox(), 4);
        screen->box(3)->setFocus();
        // Waiting until the focused box has its digit selected makes the Backspace below act on
        // that digit.
        QTRY_COMPARE(screen->box(3)->selectedText(), QStringLiteral("4"));
        QTest::keyClick(screen->box(3), Qt::Key_Backspace);
        QCOMPARE(boxes(), QStringLiteral("1|2|3|||"));
        QCOMPARE(focusedBox(), 2);
    }

    // Whatever box gets the paste, the digits fill from box 0, so the row pasting into box 3
    // yields 6|5|4|3|2|1. Non-digits are dropped and digits past six ignored. With fewer than six
    // digits, the focus waits in the next empty box and nothing is sent.
    void paste_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("sent"); // empty: nothing sent
        QTest::newRow("six digits with blanks, first box")
            << 0 << QStringLiteral("1 2 3 4 5 6") << QStringLiteral("1|2|3|4|5|6") << 5
            << QStringLiteral("123456");
        QTest::newRow("six digits with blanks, fourth box")
            << 3 << QStringLiteral(" 65 43 21 ") << QStringLiteral("6|5|4|3|2|1") << 5
            << QStringLiteral("654321");
        QTest::newRow("seven digits: the first six")
            << 2 << QStringLiteral("9876543") << QStringLiteral("9|8|7|6|5|4") << 5
            << QStringLiteral("987654");
        QTest::newRow("two digits, a letter, a digit")
            << 0 << QStringLiteral("12a3") << QStringLiteral("1|2|3|||") << 3 << QString();
        QTest::newRow("a code in a sentence")
            << 5 << QStringLiteral("Dein Code: 246-810.") << QStringLiteral("2|4|6|8|1|0") << 5
            << QStringLiteral("246810");
    }
    void paste() {
        QFETCH(int, target);
        QFETCH(QString, pasted);
        QFETCH(QString, boxes);
        QFETCH(int, focus);
        QFETCH(QString, sent);
        h->backend.server.holdRequests(kCompletePath);
        QApplication::clipboard()->setText(pasted);
        screen->box(target)->setFocus();
        QTRY_COMPARE(focusedBox(), target);
        // The paste shortcut goes to the target box, as a user's would.
        QTest::keySequence(screen->box(target), QKeySequence::Paste);
        QCOMPARE(this->boxes(), boxes);
        QCOMPARE(focusedBox(), focus);
        // The screen is busy exactly when six digits arrived, since only a full code starts a
        // verification.
        QCOMPARE(screen->isBusy(), !sent.isEmpty());
        if (!sent.isEmpty())
            QTRY_COMPARE(sentPins(), QStringList{sent});
        // An extra turn of the event loop must not bring a second request.
        QCoreApplication::processEvents();
        QCOMPARE(sentPins().size(), sent.isEmpty() ? 0 : 1);
    }

    // Only a run of exactly six digits counts, bounded by non-digits or the text's ends. A longer
    // run is skipped as a whole, so "1234567 und 654321" offers 654321, not 123456.
    void clipboardPatterns_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("offered"); // empty: none
        QTest::newRow("between letters") << QStringLiteral("abc123456def") << QStringLiteral("123456");
        QTest::newRow("between blanks") << QStringLiteral("Code 482913 gültig") << QStringLiteral("482913");
        QTest::newRow("between punctuation") << QStringLiteral("(482913).") << QStringLiteral("482913");
        QTest::newRow("alone") << QStringLiteral("482913") << QStringLiteral("482913");
        QTest::newRow("five digits") << QStringLiteral("Code 12345") << QString();
        QTest::newRow("seven digits") << QStringLiteral("Code 1234567") << QString();
        QTest::newRow("first run of exactly six")
            << QStringLiteral("1234567 und 654321 und 111111") << QStringLiteral("654321");
        QTest::newRow("empty") << QString() << QString();
    }
    void clipboardPatterns() {
        QFETCH(QString, clipboard);
        QFETCH(QString, offered);
        QApplication::clipboard()->setText(clipboard);
        screen->checkClipboardForCode();
        // An empty optional compares as the empty string, matching the rows that expect no offer.
        QCOMPARE(screen->clipboardCode().value_or(QString()), offered);
        QCOMPARE(bannerShown(), !offered.isEmpty());
        if (!offered.isEmpty()) {
            const QString hint = h->inPage<QLabel>(QStringLiteral("clipboardOtpHint"))->text();
            QCOMPARE(hint, u"Tippen zum Einfügen: " + offered);
        }
    }

    void clipboardIsCheckedEvery4s() {
        auto *timer = screen->findChild<QTimer *>(QStringLiteral("clipboardTimer"));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 4000);
        // A code that was on the clipboard when the screen opened is offered at once.
        QApplication::clipboard()->setText(QStringLiteral("135790"));
        // A second code step is pushed while a code is already on the clipboard, and it must offer
        // that code at once, without waiting for a tick of its timer.
        h->navigator()->push(new app::LoginCodeScreen(h->backend.api, email, QStringLiteral("t")),
                             toolkit::ResultCallback());
        auto *second = h->current<app::LoginCodeScreen>();
        QCOMPARE(second->clipboardCode(), std::optional(QStringLiteral("135790")));
    }

    void bannerFollowsTheBoxes() {
        offer(QStringLiteral("Code: 482913"));
        // Dismissed, it comes back at the next check while a box is empty.
        QTest::mouseClick(h->inPage<QWidget>(QStringLiteral("clipboardOtpCloseButton")), Qt::LeftButton);
        QVERIFY(!bannerShown());
        QVERIFY(!screen->clipboardCode());
        // Calling the check directly stands in for the next tick of the 4-second timer.
        screen->checkClipboardForCode();
        QVERIFY(bannerShown());
        // With all six boxes filled it goes at the next check.
        h->backend.server.holdRequests(kCompletePath);
        screen->box(0)->setFocus();
        QTRY_COMPARE(focusedBox(), 0);
        typeDigits(QStringLiteral("111111"));
        QCOMPARE(screen->code(), QStringLiteral("111111"));
        // Filling the boxes alone does not hide the banner; only the check after it does.
        QVERIFY(bannerShown());
        screen->checkClipboardForCode();
        QVERIFY(!bannerShown());
    }

    void bannerPastes_data() {
        QTest::addColumn<QString>("how");
        // Both the paste button and the tile's heading must paste.
        QTest::newRow("Einfügen") << QStringLiteral("clipboardOtpPasteButton");
        QTest::newRow("tap on the tile") << QStringLiteral("clipboardOtpHeading");
    }
    void bannerPastes() {
        QFETCH(QString, how);
        h->backend.server.holdRequests(kCompletePath);
        offer(QStringLiteral("Dein Code 482913"));
        QTest::mouseClick(h->inPage<QWidget>(how), Qt::LeftButton);
        QCOMPARE(boxes(), QStringLiteral("4|8|2|9|1|3"));
        QVERIFY(!bannerShown());
        QVERIFY(!screen->clipboardCode());
        QTRY_COMPARE(sentPins(), QStringList{QStringLiteral("482913")});
    }

    void swipeDismissesTheBanner() {
        offer(QStringLiteral("482913"));
        QWidget *tile = banner();
        // The press lands 10 pixels in from the left at mid height, and the drag then moves half
        // the tile's width to the right.
        const QPoint start(10, tile->height() / 2);
        QTest::mousePress(tile, Qt::LeftButton, {}, start);
        // The move event is built by hand with the left button held, so the tile sees a drag and
        // not a hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(tile->width() / 2, 0)),
                         tile->mapToGlobal(QPointF(start + QPoint(tile->width() / 2, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &move);
        QTest::mouseRelease(tile, Qt::LeftButton, {}, start + QPoint(tile->width() / 2, 0));
        QVERIFY(!bannerShown());
        QCOMPARE(boxes(), QStringLiteral("|||||")); // dismissed, not pasted
    }

    void rejectedCode() {
        // The wrong code differs from the mailed one, so the server refuses it.
        typeDigits(wrongPin());
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(boxes(), QStringLiteral("|||||"));
        QCOMPARE(focusedBox(), 0);
        QVERIFY(errorLabel()->isVisible());
        QCOMPARE(errorLabel()->text(), kRejected);
        QVERIFY(h->snackBarText().isEmpty());
        // Nobody was signed out: the code step is still there, the store untouched.
        QCOMPARE(h->currentPage(), screen);
        QVERIFY(!h->backend.secureStorage.values.contains(QStringLiteral("access_token")));
        // The right code now signs in; the error goes with the next attempt.
        h->backend.server.holdRequests(kCompletePath);
        typeDigits(h->mailedPin(email));
        QVERIFY(!errorLabel()->isVisible());
    }

    void systemFailure_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("tokensStored");
        // Three rows break the code verification itself. The last lets it succeed and fails
        // /auth/me instead, which is why only that row expects the tokens to be stored already.
        QTest::newRow("server error") << kCompletePath << 500 << QByteArrayLiteral("{}") << false;
        QTest::newRow("no access_token")
            << kCompletePath << 200 << QByteArrayLiteral("{\"refresh_token\":\"r\"}") << false;
        QTest::newRow("access_token not a text")
            << kCompletePath << 200 << QByteArrayLiteral("{\"access_token\":5}") << false;
        QTest::newRow("fetchMe fails")
            << QStringLiteral("/auth/me") << 503 << QByteArrayLiteral("{}") << true;
    }
    void systemFailure() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, tokensStored);
        // The chosen path now answers with the given status and body instead of its usual reply.
        h->backend.server.answerWith(path, status, body);
        const QString pin = h->mailedPin(email);
        typeDigits(pin);
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(errorLabel()->text(), kSystem);
        QVERIFY(errorLabel()->isVisible());
        QCOMPARE(h->snackBarText(), kSystem);
        // A system failure is also shown in a snack bar for 4000 ms, unlike a refused code.
        QCOMPARE(h->navigator()->snackBars()->current()->durationMs(), 4000);
        // The digits stay for another try.
        QCOMPARE(screen->code(), pin);
        QCOMPARE(h->currentPage(), screen);
        QCOMPARE(h->backend.secureStorage.values.contains(QStringLiteral("access_token")), tokensStored);
        QVERIFY(h->inPage<QPushButton>(QStringLiteral("loginCodeConfirmButton"))->isEnabled());
    }

    // Without a working secure store the code still goes out (no token can
    // be read, so none is sent), and the failed save says what is wrong.
    void secureStoreUnavailable() {
        // Every save to the fake secure store now fails.
        h->backend.secureStorage.failing = true;
        const QString pin = h->mailedPin(email);
        typeDigits(pin);
        QTRY_VERIFY(!screen->isBusy());
        QCOMPARE(sentPins(), QStringList{pin});
        QVERIFY(!h->backend.server.requestsTo(kCompletePath).first().hasHeader("Authorization"));
        QVERIFY(errorLabel()->isVisible());
        QCOMPARE(errorLabel()->text(), kNoStore);
        QCOMPARE(h->snackBarText(), kNoStore);
        QCOMPARE(screen->code(), pin);
        QCOMPARE(h->currentPage(), screen);
        // The failed save stops the flow before the account is fetched.
        QVERIFY(h->backend.server.requestsTo(QStringLiteral("/auth/me")).isEmpty());
        QVERIFY(!h->backend.api.currentAccount().value());
    }

    void confirmWithFewerDigitsDoesNothing() {
        // Five digits, one short of a full code.
        typeDigits(QStringLiteral("12345"));
        QTest::mouseClick(h->inPage<QPushButton>(QStringLiteral("loginCodeConfirmButton")), Qt::LeftButton);
        // One turn of the event loop gives a press the chance to send before the checks.
        QCoreApplication::processEvents();
        QVERIFY(!screen->isBusy());
        QVERIFY(sentPins().isEmpty());
    }

    void secondVerificationWaitsForTheFirst() {
        h->backend.server.holdRequests(kCompletePath);
        typeDigits(h->mailedPin(email));
        QVERIFY(screen->isBusy());
        // While the first verification is held, both Return and a fresh fill of all six digits try
        // to verify again.
        QTest::keyClick(screen->box(5), Qt::Key_Return);
        screen->fillCodeDigits(h->mailedPin(email));
        // Only one request reaches the server, and a further turn of the loop adds none.
        QTRY_COMPARE(h->backend.server.heldRequestCount(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(sentPins().size(), 1);
    }

    // The shell after a sign-in is the one a start with the stored token
    // chooses (scopes and the layout preference), and it is the only page:
    // the sign-in pages cannot be reached by going back.
    void successOpensTheShellOfAStart_data() {
        // The rows differ by account, an added DESKTOP scope and the stored layout preference; the
        // shell column is the object name of the page expected on top.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("desktopScope"); // DESKTOP added to the seeded scopes
        QTest::addColumn<bool>("preferDesktop");
        QTest::addColumn<QString>("shell");
        const QString technician = QString::fromLatin1(devserver::seed::kTechnicianEmail);
        const QString companyAdmin = QString::fromLatin1(devserver::seed::kCompanyAdminEmail);
        const QString main = QStringLiteral("mainShell");
        const QString admin = QStringLiteral("adminShell");
        QTest::newRow("technician only") << technician << false << true << main;
        QTest::newRow("technician with DESKTOP, desktop preferred") << technician << true << true << admin;
        QTest::newRow("technician with DESKTOP, technician layout preferred")
            << technician << true << false << main;
        QTest::newRow("company administrator with DESKTOP") << companyAdmin << false << true << admin;
        QTest::newRow("company administrator with DESKTOP, technician layout preferred")
            << companyAdmin << false << false << main;
    }
    void successOpensTheShellOfAStart() {
        QFETCH(QString, address);
        QFETCH(bool, desktopScope);
        QFETCH(bool, preferDesktop);
        QFETCH(QString, shell);
        // Scope and preference are set before the code step opens, so the sign-in sees them.
        if (desktopScope)
            h->backend.server.data().accountByEmail(address)->scopes.append(QStringLiteral("DESKTOP"));
        h->backend.api.preferDesktopMode().set(preferDesktop);
        openCodeStep(address);
        // The three pages are the landing page, the page added by the start button, and the code
        // step.
        QCOMPARE(h->navigator()->depth(), 3);
        typeDigits(h->mailedPin(email));
        QTRY_VERIFY(!h->current<app::LoginCodeScreen>());
        QTRY_COMPARE(h->currentPage()->objectName(), shell);
        // After sign-in the shell replaced the whole stack, so going back has nowhere to go.
        QCOMPARE(h->navigator()->depth(), 1);
        QVERIFY(!h->navigator()->pop());
        QCOMPARE(h->currentPage()->objectName(), shell);
        // QTRY is used because the sign-in pages may be deleted later rather than at once.
        QTRY_VERIFY(h->navigator()->findChildren<app::LoginCodeScreen *>().isEmpty());
        QVERIFY(h->navigator()->findChildren<app::LoginEmailScreen *>().isEmpty());
        QVERIFY(h->navigator()->findChildren<app::LoginLandingScreen *>().isEmpty());
        QCOMPARE(h->backend.api.currentAccount().value()->email, email);
        QVERIFY(!h->backend.secureStorage.values.value(QStringLiteral("access_token")).isEmpty());
        QVERIFY(h->backend.secureStorage.values.contains(QStringLiteral("refresh_token")));

        // A start with the token just stored chooses the same shell.
        h->window.hide();
        // A second service over the same hub stands in for a fresh start of the app with what the
        // sign-in stored.
        ApiService restarted(h->backend.hub.appSide(), test::testApiSettings());
        test::await(restarted.setApiBaseUrl(h->backend.server.baseUrl()));
        restarted.preferDesktopMode().set(preferDesktop);
        // The window's content is an AuthWrapper, which picks the shell the way a real start does.
        test::ShellWindow restart(QSize(800, 900), restarted,
                                  [&restarted] { return new app::AuthWrapper(restarted); });
        auto *wrapper = restart.window()->findChild<app::AuthWrapper *>();
        QVERIFY(wrapper);
        // The test waits until the wrapper has finished deciding, and the chosen page must then be
        // the same shell.
        QTRY_VERIFY(wrapper->stage() != app::AuthWrapper::Stage::Progress);
        QVERIFY(wrapper->content());
        QCOMPARE(wrapper->content()->objectName(), shell);
    }
};

// QTEST_MAIN builds the application object the widget tests need and runs the slots, with init()
// and cleanup() around each one.
QTEST_MAIN(TestLoginCode)
#include "tst_login_code.moc"
