// The start-up routing against the development backend: token gate, account
// load and the choice of shell, one table row per case.

#include "app/core/api/api_service.h"
#include "app/root/app_main.h"
#include "app/root/auth_wrapper.h"
#include "devserver/dev_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/log_capture.h"
#include "tests/support/shell_fixture.h"
#include "toolkit/navigation/navigator.h"

#include <QTcpServer>
#include <QtTest>

using namespace quorvel;
using app::AuthWrapper;
using Stage = app::AuthWrapper::Stage;
namespace seed = devserver::seed;

// Lets Stage serve as a column type in data-driven rows.
Q_DECLARE_METATYPE(AuthWrapper::Stage)

namespace {

// Log category of the auth messages that the routing checks read.
const QString kAuthCategory = QStringLiteral("quorvel.app.auth");
// Route lines expected for the admin shell and for the main shell.
const QString kAdminRoute = QStringLiteral("route: desktop, isMobile=false");
const QString kMainRoute = QStringLiteral("route: main");

// Messages of kAuthCategory that start with the prefix, in logged order.
QStringList linesStartingWith(const test::LogCapture &logs, const QString &prefix) {
    QStringList found;
    for (const QString &line : logs.messages(kAuthCategory)) {
        if (line.startsWith(prefix))
            found.append(line);
    }
    return found;
}

// A loopback address where nothing listens.
QString closedPortUrl() {
    QTcpServer probe;
    // Port 0 lets the system pick a free loopback port. The port is read and the server is closed,
    // so nothing listens there afterwards.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

AuthWrapper *wrapperOf(test::ShellWindow &window) {
    // Null when the current page is not an AuthWrapper.
    return qobject_cast<AuthWrapper *>(window.navigator()->currentPage());
}

} // namespace

class TestAuthWrapper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void routing_data();
    void routing();
    void resizeDuringProgressReadsAndFetchesOnce();
    void takesOverAReadStartedBeforeIt();
    void unauthorizedAccountLoadSignsOut();
};

void TestAuthWrapper::routing_data() {
    QTest::addColumn<QString>("token");      // "", "empty", "unreadable" or a seed account id
    QTest::addColumn<QStringList>("scopes"); // replaces the seed account's scopes when not empty
    QTest::addColumn<bool>("preferDesktop");
    QTest::addColumn<QString>("fault"); // how /auth/me fails, if it does
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QString>("fetchLine"); // "" when no account load may happen
    // Empty when no route line may be logged at all.
    QTest::addColumn<QString>("route");

    const QString superAdmin = QString::fromLatin1(seed::kSuperAdminId);
    const QString companyAdmin = QString::fromLatin1(seed::kCompanyAdminId);
    const QString technician = QString::fromLatin1(seed::kTechnicianId);
    // Logged when the account load gives no user.
    const QString noAccount = QStringLiteral("fetchMe done. user=null, scopes=null");
    // A loaded account logs its id and scope count. For example, loaded(technician, 1) is the
    // technician whose scopes are replaced by DESKTOP alone.
    auto loaded = [](const QString &id, int scopes) {
        return QStringLiteral("fetchMe done. user=%1, scopes=%2").arg(id).arg(scopes);
    };
    // An empty list keeps the seed account's own scopes.
    const QStringList seedScopes;

    // A missing token, an empty token and a failing store all lead to sign-in and send no request.
    QTest::newRow("no token") << QString() << seedScopes << true << QString() << Stage::SignIn << QString()
                              << QString();
    QTest::newRow("empty token") << QStringLiteral("empty") << seedScopes << true << QString()
                                 << Stage::SignIn << QString() << QString();
    QTest::newRow("unreadable store") << QStringLiteral("unreadable") << seedScopes << true << QString()
                                      << Stage::SignIn << QString() << QString();

    // With DESKTOP as the only scope, the admin shell is chosen whether or not desktop is
    // preferred.
    QTest::newRow("desktop only, no preference")
        << technician << QStringList{QStringLiteral("DESKTOP")} << false << QString() << Stage::AdminShell
        << loaded(technician, 1) << kAdminRoute;
    QTest::newRow("desktop only, preference")
        << technician << QStringList{QStringLiteral("DESKTOP")} << true << QString() << Stage::AdminShell
        << loaded(technician, 1) << kAdminRoute;
    // Admins with desktop scope get the admin shell only when desktop mode is preferred; otherwise
    // they get the main shell.
    QTest::newRow("super admin with desktop, preference")
        << superAdmin << seedScopes << true << QString() << Stage::AdminShell << loaded(superAdmin, 2)
        << kAdminRoute;
    QTest::newRow("super admin with desktop, no preference")
        << superAdmin << seedScopes << false << QString() << Stage::MainShell << loaded(superAdmin, 2)
        << kMainRoute;
    QTest::newRow("company admin with desktop, preference")
        << companyAdmin << seedScopes << true << QString() << Stage::AdminShell << loaded(companyAdmin, 2)
        << kAdminRoute;
    QTest::newRow("company admin with desktop, no preference")
        << companyAdmin << seedScopes << false << QString() << Stage::MainShell << loaded(companyAdmin, 2)
        << kMainRoute;
    // With SUPER_ADMIN alone, the main shell is chosen even when desktop is preferred.
    QTest::newRow("super admin without desktop")
        << superAdmin << QStringList{QStringLiteral("SUPER_ADMIN")} << true << QString() << Stage::MainShell
        << loaded(superAdmin, 1) << kMainRoute;
    QTest::newRow("technician") << technician << seedScopes << true << QString() << Stage::MainShell
                                << loaded(technician, 1) << kMainRoute;

    // A failed load counts as no account, whatever the account holds.
    QTest::newRow("server error") << superAdmin << seedScopes << true << QStringLiteral("500")
                                  << Stage::MainShell << noAccount << kMainRoute;
    QTest::newRow("unreadable answer") << superAdmin << seedScopes << true << QStringLiteral("malformed")
                                       << Stage::MainShell << noAccount << kMainRoute;
    QTest::newRow("backend unreachable") << superAdmin << seedScopes << true << QStringLiteral("unreachable")
                                         << Stage::MainShell << noAccount << kMainRoute;
    // /auth/me is held unanswered, and a 500 ms idle timeout in the client ends the load.
    QTest::newRow("backend does not answer") << superAdmin << seedScopes << true << QStringLiteral("silent")
                                             << Stage::MainShell << noAccount << kMainRoute;
}

void TestAuthWrapper::routing() {
    QFETCH(QString, token);
    QFETCH(QStringList, scopes);
    QFETCH(bool, preferDesktop);
    QFETCH(QString, fault);
    QFETCH(Stage, stage);
    QFETCH(QString, fetchLine);
    QFETCH(QString, route);

    // Without an interceptor of its own: the wrapper must install it, or no
    // request carries the token and no account loads.
    test::ApiBackend backend(false);
    if (token == QLatin1String("empty")) {
        // An access_token entry exists but holds an empty string.
        backend.secureStorage.values.insert(QStringLiteral("access_token"), QString());
    } else if (token == QLatin1String("unreadable")) {
        // Every read of the secure store fails.
        backend.secureStorage.failing = true;
    } else if (!token.isEmpty()) {
        backend.signInAs(token);
        // Replaces the scopes of the account in the server's data, so /auth/me reports them.
        if (!scopes.isEmpty())
            backend.server.data().accountById(token)->scopes = scopes;
    }
    if (fault == QLatin1String("500"))
        backend.server.answerWith(QStringLiteral("/auth/me"), 500, QByteArrayLiteral("{}"));
    else if (fault == QLatin1String("malformed"))
        backend.server.answerMalformed(QStringLiteral("/auth/me"));
    else if (fault == QLatin1String("silent")) {
        backend.server.holdRequests(QStringLiteral("/auth/me"));
        // A short idle timeout ends the held request within the test's waiting time.
        backend.api.httpClient().setIdleTimeout(std::chrono::milliseconds(500));
    } else if (fault == QLatin1String("unreachable"))
        backend.api.httpClient().setBaseUrl(closedPortUrl());
    // Set before the wrapper is built, so the choice of shell sees this preference.
    backend.api.preferDesktopMode().set(preferDesktop);

    test::LogCapture logs;
    test::ShellWindow window(QSize(1280, 900), backend.api,
                             [&backend] { return new AuthWrapper(backend.api); });
    QPointer<AuthWrapper> wrapper = wrapperOf(window);
    QVERIFY(wrapper);
    if (fault == QLatin1String("silent")) {
        // Nothing comes back: the client's idle timeout ends the load.
        QTRY_COMPARE(backend.server.heldRequestCount(), 1);
        // The request reached the server and is held there, so the wrapper is still in progress.
        QCOMPARE(wrapper->stage(), Stage::Progress);
    }
    QTRY_VERIFY(wrapper->stage() != Stage::Progress);
    // The loop below waits until the wrapper leaves Progress, and its content settles.
    test::settle();

    QCOMPARE(wrapper->stage(), stage);
    // Object name of the content widget for each stage.
    const QHash<Stage, QString> names{{Stage::SignIn, QStringLiteral("loginLandingScreen")},
                                      {Stage::AdminShell, QStringLiteral("adminShell")},
                                      {Stage::MainShell, QStringLiteral("mainShell")}};
    QVERIFY(wrapper->content());
    QCOMPARE(wrapper->content()->objectName(), names.value(stage));
    // The content must sit inside the wrapper.
    QVERIFY(wrapper->isAncestorOf(wrapper->content()));

    if (stage == Stage::SignIn) {
        QStringList sent;
        for (const devserver::RecordedRequest &request : backend.server.requests())
            sent.append(QString::fromLatin1(request.method) + u' ' + request.path);
        // Without a token, no request of any kind reaches the server, and the log says the token
        // is absent and shows no fetchMe line.
        QVERIFY2(sent.isEmpty(), qPrintable(u"no request without a token: "_qs + sent.join(u", ")));
        QVERIFY(linesStartingWith(logs, QStringLiteral("AuthWrapper token present: "))
                    .contains(QStringLiteral("AuthWrapper token present: false")));
        QVERIFY(linesStartingWith(logs, QStringLiteral("fetchMe")).isEmpty());
    } else {
        // An unreachable backend records no request, so the single /auth/me is counted only for
        // the other cases.
        if (fault != QLatin1String("unreachable"))
            QCOMPARE(backend.server.requestsTo(QStringLiteral("/auth/me")).size(), 1);
        QVERIFY(linesStartingWith(logs, QStringLiteral("AuthWrapper token present: "))
                    .contains(QStringLiteral("AuthWrapper token present: true")));
        const QStringList done = linesStartingWith(logs, QStringLiteral("fetchMe done."));
        QVERIFY(!done.isEmpty());
        // Every fetchMe done line equals the expected one; failed loads log the no-user line.
        for (const QString &line : done)
            QCOMPARE(line, fetchLine);
    }
    const QStringList routes = linesStartingWith(logs, QStringLiteral("route: "));
    // Route lines appear exactly when a route is expected, and each one matches it.
    QCOMPARE(routes.isEmpty(), route.isEmpty());
    for (const QString &line : routes)
        QCOMPARE(line, route);
    // The platform set-up runs before the main shell only.
    QCOMPARE(logs.messages(kAuthCategory).contains(QStringLiteral("Falsche Platform")),
             stage == Stage::MainShell);
}

void TestAuthWrapper::resizeDuringProgressReadsAndFetchesOnce() {
    test::ApiBackend backend(false);
    backend.signInAs(QString::fromLatin1(seed::kCompanyAdminId));
    // Both the token read and /auth/me are held, so the wrapper stays in Progress while the window
    // is resized.
    backend.secureStorage.holdReads = true;
    backend.server.holdRequests(QStringLiteral("/auth/me"));
    backend.api.preferDesktopMode().set(true);

    test::LogCapture logs;
    test::ShellWindow window(QSize(1280, 900), backend.api,
                             [&backend] { return new AuthWrapper(backend.api); });
    QPointer<AuthWrapper> wrapper = wrapperOf(window);
    QVERIFY(wrapper);
    QCOMPARE(wrapper->stage(), Stage::Progress);
    const QPointer<QWidget> progress = wrapper->content();
    QCOMPARE(progress->objectName(), QStringLiteral("progressPage"));

    // Token stage: builds while the read is pending start no second read.
    for (const int width : {800, 1100, 640, 1280}) {
        window.resize(QSize(width, 900));
        QCOMPARE(wrapper->stage(), Stage::Progress);
    }
    // Four resizes while the read is pending still make a single store read.
    QCOMPARE(backend.secureStorage.readCount(), 1);
    // The progress page is the same widget and was not rebuilt.
    QCOMPARE(wrapper->content(), progress.data());

    // Account stage: the interceptor reads the token for the one request.
    backend.secureStorage.holdReads = false;
    // Releases the pending read and lets further reads pass at once, so the interceptor can read
    // the token for its request.
    backend.secureStorage.releaseOneRead();
    QTRY_COMPARE(backend.server.heldRequestCount(), 1);
    // The count now includes the interceptor's read; later resizes must not add to it.
    const int readsWithRequest = backend.secureStorage.readCount();
    for (const int width : {800, 1280, 899, 900}) {
        window.resize(QSize(width, 900));
        QCOMPARE(wrapper->stage(), Stage::Progress);
    }
    QCOMPARE(backend.server.requestsTo(QStringLiteral("/auth/me")).size(), 1);
    QCOMPARE(backend.server.heldRequestCount(), 1);
    // Resizes start no second request and no further token read.
    QCOMPARE(backend.secureStorage.readCount(), readsWithRequest);

    // Once the account is there, further builds keep the shell they chose.
    backend.server.clearFaults();
    backend.server.releaseHeldRequests();
    // Once the held request is released and answered, the admin shell is chosen; a timeout of 20 s
    // is allowed.
    QTRY_COMPARE_WITH_TIMEOUT(wrapper->stage(), Stage::AdminShell, 20000);
    const QPointer<QWidget> shell = wrapper->content();
    window.resize(QSize(1280, 900));
    window.resize(QSize(800, 900));
    // Resizes after the choice keep the same shell widget.
    QCOMPARE(wrapper->content(), shell.data());
    // One call of the service in all (the network layer may resend a request
    // whose connection closed unanswered; that passes no interceptor).
    QCOMPARE(logs.messages(QStringLiteral("quorvel.api"))
                 .count(QStringLiteral("Request an: /auth/me mit Token: true")),
             1);
}

// The start-up asks for the token before the window and the theme are set
// up; the wrapper then waits for that read instead of starting its own.
void TestAuthWrapper::takesOverAReadStartedBeforeIt() {
    test::ApiBackend backend(false);
    backend.secureStorage.holdReads = true;
    // The token read starts before any window exists and stays pending.
    QCoro::Task<std::optional<QString>> early = backend.api.readAccessToken();

    test::ShellWindow window(QSize(1280, 900), backend.api,
                             [&backend, &early] { return new AuthWrapper(backend.api, std::move(early)); });
    QPointer<AuthWrapper> wrapper = wrapperOf(window);
    QVERIFY(wrapper);
    QCOMPARE(wrapper->stage(), Stage::Progress);
    // Only the early read has been made.
    QTRY_COMPARE(backend.secureStorage.readCount(), 1);

    // No token stored: the early read's answer leads to the start page.
    backend.secureStorage.holdReads = false;
    backend.secureStorage.releaseOneRead();
    QTRY_COMPARE(wrapper->stage(), Stage::SignIn);
    QCOMPARE(backend.secureStorage.readCount(), 1);
    // The store holds no token, so there is still one read and no /auth/me request.
    QVERIFY(backend.server.requestsTo(QStringLiteral("/auth/me")).isEmpty());
}

void TestAuthWrapper::unauthorizedAccountLoadSignsOut() {
    test::ApiBackend backend(false);
    backend.signInAs(QString::fromLatin1(seed::kSuperAdminId));
    // Every token on the server is revoked, so the stored token is no longer accepted by /auth/me.
    backend.server.data().revokeAllTokens();
    backend.api.preferDesktopMode().set(true);
    app::installSignOutNavigation(backend.api); // as the start-up does

    test::LogCapture logs;
    test::ShellWindow window(QSize(1280, 900), backend.api,
                             [&backend] { return new AuthWrapper(backend.api); });
    QPointer<AuthWrapper> wrapper = wrapperOf(window);
    QVERIFY(wrapper);
    // The sign-out navigation replaces the stack, which destroys the wrapper.
    QTRY_VERIFY(wrapper.isNull());

    // The sign-out replaced the whole stack; the wrapper chose no shell.
    QCOMPARE(window.navigator()->depth(), 1);
    QCOMPARE(window.navigator()->currentPage()->objectName(), QStringLiteral("loginLandingScreen"));
    // The sign-out empties the secure store, which may finish after the navigation, hence the
    // wait.
    QTRY_VERIFY(backend.secureStorage.values.isEmpty());
    QVERIFY(linesStartingWith(logs, QStringLiteral("route: ")).isEmpty());
    // No shell was chosen, so no route line was logged and the platform set-up did not run.
    QVERIFY(!logs.messages(kAuthCategory).contains(QStringLiteral("Falsche Platform")));
}

// A full QApplication is needed because the tests build widgets and windows.
QTEST_MAIN(TestAuthWrapper)
#include "tst_auth_wrapper.moc"
