// The frame of the sign-in pages, the start page and a whole sign-in through
// the real widgets.

#include "app/core/api/api_service.h"
#include "app/core/api/http_error.h"
#include "app/root/app_main.h"
#include "app/shells/admin_shell.h"
#include "app/signin/code_digit_box.h"
#include "app/signin/login_code_screen.h"
#include "app/signin/login_email_screen.h"
#include "app/signin/login_landing_screen.h"
#include "app/signin/sign_in_frame.h"
#include "app/signin/sign_in_side_panel.h"
#include "devserver/dev_data.h"
#include "tests/app/signin/signin_harness.h"
#include "tests/support/await.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/theme_controller.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace quorvel;
using app::ApiService;
using test::SignInHarness;

// Tests for the frame shared by the sign-in pages and for the start page. They cover the layout
// that switches at a width of 900 between a single scrolling pane and a card with a welcome panel,
// the panel's own scrolling below a height of 520, the logo fallback, the back button with its
// insets, how the start page installs the request interceptor, and a complete sign-in through the
// e-mail and code screens to the admin shell, followed by a 401 sign-out. Each test gets a fresh
// harness in init. cleanup also resets the static logo path and the theme mode, which outlive the
// harness.
class TestSignInFrame : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SignInHarness> h;

    // Looked up again on every call, because the widgets under the frame can change as the layout
    // switches.
    app::SignInFrame *frame() const { return h->inPage<app::SignInFrame>(QStringLiteral("signInFrame")); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        h = std::make_unique<SignInHarness>();
        QVERIFY(h->ready());
    }
    void cleanup() {
        h.reset();
        app::LoginLandingScreen::setLogoPath(QString());
        toolkit::ThemeController::instance()->setMode(toolkit::ThemeMode::Light);
    }

    // 899 gives the single pane and 900 the card layout. At 1600 the card stops growing at
    // kCardMaxWidth instead of filling the window.
    void layoutFollowsTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("899: one pane") << 899 << false;
        QTest::newRow("900: card with panel") << 900 << true;
        QTest::newRow("1600: card at most 1200") << 1600 << true;
    }
    void layoutFollowsTheWidth() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        h->resize(QSize(width, 900));
        QVERIFY(h->current<app::LoginLandingScreen>());
        app::SignInFrame *f = frame();
        QTRY_COMPARE(f->isWide(), wide);
        auto *panel = h->inPage<app::LoginWelcomePanel>(QStringLiteral("loginWelcomePanel"));
        auto *card = h->inPage(QStringLiteral("signInCard"));
        QCOMPARE(panel != nullptr, wide);
        QCOMPARE(card != nullptr, wide);
        if (wide) {
            QTRY_VERIFY(panel->isVisible());
            QVERIFY(card->width() <= app::SignInFrame::kCardMaxWidth);
            // Two equal halves: the panel and the scrolling content.
            QCOMPARE(panel->width(), f->contentScroll()->width());
            QCOMPARE(f->contentScroll()->parentWidget(), card);
        } else {
            // In the narrow layout the same scroll area is a child of the frame itself and spans
            // the full window width.
            QCOMPARE(f->contentScroll()->parentWidget(), f);
            QCOMPARE(f->contentScroll()->width(), width);
        }
        // Back to the other side and again: the content survives every switch.
        h->resize(QSize(wide ? 800 : 1280, 900));
        QTRY_COMPARE(f->isWide(), !wide);
        QVERIFY(h->inPage<QPushButton>(QStringLiteral("loginStartButton")));
        QCOMPARE(h->inPage(QStringLiteral("loginWelcomePanel")) != nullptr, !wide);
    }

    // Trace: a 568 window gives a 520 panel, which does not scroll; 567 gives 519, which does. 600
    // gives 552 and 400 gives 352.
    void sidePanelScrollsBelow520_data() {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<bool>("scrolls");
        // The card keeps 24 to the window's edges: the panel is 48 lower than the window.
        QTest::newRow("panel 552 high") << 600 << false;
        QTest::newRow("panel 520 high") << 568 << false;
        QTest::newRow("panel 519 high") << 567 << true;
        QTest::newRow("panel 352 high") << 400 << true;
    }
    void sidePanelScrollsBelow520() {
        QFETCH(int, windowHeight);
        QFETCH(bool, scrolls);
        h->resize(QSize(1280, windowHeight));
        auto *panel = h->inPage<app::LoginWelcomePanel>(QStringLiteral("loginWelcomePanel"));
        QVERIFY(panel);
        QTRY_COMPARE(panel->height(), windowHeight - 48);
        QCOMPARE(panel->isScrolling(), scrolls);
        auto *scroll = panel->findChild<QScrollArea *>(QStringLiteral("signInSidePanelScroll"));
        QCOMPARE(scroll != nullptr, scrolls);
        if (scrolls) {
            // Its own scroll view, not the content pane's; the content is at
            // least as tall as the panel.
            QVERIFY(scroll != frame()->contentScroll());
            // The scrolled content is at least as tall as the visible area.
            QVERIFY(scroll->widget()->height() >= scroll->viewport()->height());
        }
    }

    void missingLogoShowsTheIcon() {
        QVERIFY(h->inPage(QStringLiteral("loginLogo")));
        QVERIFY(!h->inPage(QStringLiteral("loginLogoFallback")));
        // With the default logo path, the image is shown and is 110 high.
        QCOMPARE(h->inPage(QStringLiteral("loginLogo"))->height(), 110);

        // The logo path is set before the landing page is rebuilt with replaceAll. The fallback
        // icon then takes the logo's place at 110 by 110, and the product name and start button
        // are still present.
        app::LoginLandingScreen::setLogoPath(QStringLiteral(":/assets/missing.png"));
        h->navigator()->replaceAll(new app::LoginLandingScreen(h->backend.api));
        QVERIFY(!h->inPage(QStringLiteral("loginLogo")));
        QWidget *icon = h->inPage(QStringLiteral("loginLogoFallback"));
        QVERIFY(icon);
        QCOMPARE(icon->sizeHint(), QSize(110, 110));
        QVERIFY(h->inPage(QStringLiteral("loginProductName")));
        QVERIFY(h->inPage(QStringLiteral("loginStartButton")));
    }

    // Each build of the start page installs the interceptor: requests carry the stored token.
    void startPageInstallsTheInterceptor() {
        h.reset();
        // The harness is built again with a wide window and false as its second argument, and
        // signing in returns the token used in the expected header.
        h = std::make_unique<SignInHarness>(QSize(1280, 900), false);
        QVERIFY(h->ready());
        const QString token = h->backend.signInAs(QString::fromLatin1(devserver::seed::kSuperAdminId));
        const QString expected = u"Bearer " % token;

        // Without an interceptor the request goes out bare and the backend refuses it.
        h->backend.api.httpClient().clearInterceptors();
        QVERIFY_THROWS_EXCEPTION(app::HttpClientError, test::await(h->backend.api.fetchMe()));
        QVERIFY(h->backend.server.requestsTo(QStringLiteral("/auth/me"))
                    .last()
                    .header("Authorization")
                    .isEmpty());

        // Building a landing page again puts the interceptor back, so the next request carries the
        // bearer token.
        h->navigator()->replaceAll(new app::LoginLandingScreen(h->backend.api));
        test::await(h->backend.api.fetchMe());
        QCOMPARE(h->backend.server.requestsTo(QStringLiteral("/auth/me")).last().header("Authorization"),
                 expected.toLatin1());

        // A rebuild (here: the theme switches) installs it again.
        h->backend.api.httpClient().clearInterceptors();
        toolkit::ThemeController::instance()->setMode(toolkit::ThemeMode::Dark);
        test::await(h->backend.api.fetchMe());
        QCOMPARE(h->backend.server.requestsTo(QStringLiteral("/auth/me")).last().header("Authorization"),
                 expected.toLatin1());
    }

    // The landing page has no back button. After Start, the e-mail step is at depth 2 with the
    // button at (12, 12), and pressing it returns to the same landing page instance.
    void startLeadsToTheEmailStepAndBack() {
        auto *landing = h->current<app::LoginLandingScreen>();
        QVERIFY(landing);
        QVERIFY(!h->inPage(QStringLiteral("signInBackButton")));
        QTest::mouseClick(h->inPage<QPushButton>(QStringLiteral("loginStartButton")), Qt::LeftButton);
        QVERIFY(h->current<app::LoginEmailScreen>());
        QCOMPARE(h->navigator()->depth(), 2);
        auto *back = h->inPage<QPushButton>(QStringLiteral("signInBackButton"));
        QTRY_VERIFY(back->isVisible());
        QCOMPARE(back->pos(), QPoint(12, 12));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(h->currentPage(), landing);
        QCOMPARE(h->navigator()->depth(), 1);
    }

    void stepWithoutAPageBelowHasNoBackButton() {
        h->resize(QSize(800, 900));
        // replaceAll leaves the e-mail screen as the only page, so the back button exists but
        // stays hidden.
        h->navigator()->replaceAll(new app::LoginEmailScreen(h->backend.api));
        auto *back = h->inPage<QPushButton>(QStringLiteral("signInBackButton"));
        QVERIFY(back);
        QTRY_VERIFY(!back->isVisible());
        // The narrow insets grow by 44 only while the button is shown.
        QCOMPARE(h->inPage(QStringLiteral("signInContentBody"))->layout()->contentsMargins(),
                 QMargins(12, 20, 12, 20));
        // Pushing a second e-mail screen gives it a page below, so the button shows and the top
        // and bottom insets grow from 20 to 64.
        h->navigator()->push(new app::LoginEmailScreen(h->backend.api), toolkit::ResultCallback());
        QTRY_VERIFY(h->inPage<QPushButton>(QStringLiteral("signInBackButton"))->isVisible());
        QCOMPARE(h->inPage(QStringLiteral("signInContentBody"))->layout()->contentsMargins(),
                 QMargins(12, 64, 12, 64));
    }

    // The whole sign-in as a user does it, ending in the admin shell alone
    // (a company administrator with DESKTOP and the desktop layout preferred,
    // as the start-up reads a preference never stored).
    void wholeSignInThroughTheWidgets() {
        const QString email = QString::fromLatin1(devserver::seed::kCompanyAdminEmail);
        // Set before the start so that the company administrator ends up in the admin shell.
        h->backend.api.preferDesktopMode().set(true);
        QTest::mouseClick(h->inPage<QPushButton>(QStringLiteral("loginStartButton")), Qt::LeftButton);
        auto *field = h->inPage<QLineEdit>(QStringLiteral("loginEmailField"));
        QVERIFY(field);
        field->setFocus();
        QTest::keyClicks(field, email);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(h->current<app::LoginCodeScreen>());
        auto *code = h->current<app::LoginCodeScreen>();
        // The harness reports the code that was mailed to this address. Its six characters are
        // typed one at a time into whatever widget has focus, starting at box 0, so the sign-in
        // only completes if focus moves on to the next box after each digit.
        const QString pin = h->mailedPin(email);
        QCOMPARE(pin.size(), 6);
        QTRY_COMPARE(QApplication::focusWidget(), code->box(0));
        for (const QChar digit : pin)
            QTest::keyClicks(QApplication::focusWidget(), QString(digit));

        // The admin shell is the only page, with nothing to pop, and the signed-in account matches
        // the typed address with a stored access token.
        QTRY_VERIFY(h->current<app::AdminShell>());
        QCOMPARE(h->navigator()->depth(), 1);
        QVERIFY(!h->navigator()->canPop());
        QVERIFY(h->backend.api.currentAccount().value().has_value());
        QCOMPARE(h->backend.api.currentAccount().value()->email, email);
        QVERIFY(!h->backend.secureStorage.values.value(QStringLiteral("access_token")).isEmpty());

        // A later request answered with 401 returns to the start page alone,
        // through the product's own sign-out navigation.
        app::installSignOutNavigation(h->backend.api);
        // Revoking every token makes the next fetchMe fail with 401. The installed sign-out
        // navigation then returns to the landing page alone and empties secure storage.
        h->backend.server.data().revokeAllTokens();
        QVERIFY_THROWS_EXCEPTION(app::HttpClientError, test::await(h->backend.api.fetchMe()));
        QTRY_VERIFY(h->current<app::LoginLandingScreen>());
        QCOMPARE(h->navigator()->depth(), 1);
        QTRY_VERIFY(h->backend.secureStorage.values.isEmpty());
    }
};

// Creates the application object and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSignInFrame)
#include "tst_signin_frame.moc"
