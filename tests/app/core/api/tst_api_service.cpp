/*
 * Exercises ApiService against ApiBackend, a test backend made of a dev server with seeded
 * accounts plus fake secure storage and preferences behind a shared hub. Requests get their bearer
 * token from secure storage through the auth interceptor. fetchMe sets the current account and a
 * kept copy of it. A 401 signs out except on the sign-in steps, and sign-out wipes storage but
 * keeps the offline queue. Uploads and downloads go without a token and only to URLs the scheme
 * rules allow, including on redirects. init() gives each test a fresh backend and cleanup() drops
 * it, so no state carries over between tests.
 */
#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/core/platform/secure_storage.h"
#include "devserver/dev_server.h"
#include "engine/errors.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quorvel::app;
using quorvel::test::ApiBackend;
using quorvel::test::await;
using quorvel::test::LogCapture;
using quorvel::test::LoopbackServer;
using namespace Qt::StringLiterals;
namespace seed = quorvel::devserver::seed;

namespace {

// The seed constants are plain char pointers, so they are converted from Latin-1 before being
// compared with QStrings.
QString text(const char *latin1) {
    return QString::fromLatin1(latin1);
}

// Awaits the task and returns the HttpClientError it throws. Any other exception passes through
// unchanged. If the task succeeds, a std::runtime_error is thrown instead, so the test fails.
template <typename T> HttpClientError expectClientError(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const HttpClientError &error) {
        return error;
    }
    throw std::runtime_error("expected HttpClientError");
}

} // namespace

class TestApiService : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiBackend> m_backend;
    // Dereferences m_backend, so it is valid only between init() and cleanup().
    ApiBackend &backend() { return *m_backend; }

private Q_SLOTS:
    void init() { m_backend = std::make_unique<ApiBackend>(); }
    void cleanup() { m_backend.reset(); }

    // Checks the defaults: an https base URL, a JSON content type, a 10 s connect timeout, a 600
    // ms queue pause, a 5 min total timeout, no interceptor, no account and no desktop mode.
    void initialState() {
        ApiService api(backend().hub.appSide());
        QCOMPARE(api.apiBaseUrl().value(), ApiService::defaultApiBaseUrl());
        QCOMPARE(api.httpClient().baseUrl(), ApiService::defaultApiBaseUrl());
        QVERIFY(ApiService::defaultApiBaseUrl().startsWith(QStringLiteral("https://")));
        QCOMPARE(api.httpClient().defaultHeaders(),
                 (HttpHeaders{{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}}));
        QCOMPARE(api.httpClient().connectTimeout(), std::chrono::milliseconds(10000));
        QCOMPARE(api.settings().queuePause, std::chrono::milliseconds(600));
        QCOMPARE(api.httpClient().interceptorCount(), 0);
        QVERIFY(!api.currentAccount().value());
        QCOMPARE(api.preferDesktopMode().value(), false);

        // Installing the auth interceptor twice still leaves one, so repeated setup calls cannot
        // attach the token twice.
        api.installAuthInterceptor();
        api.installAuthInterceptor(); // replaces, never adds a second
        QCOMPARE(api.httpClient().interceptorCount(), 1);

        // Settings given at construction reach the client; two services share nothing.
        ApiService other(backend().hub.appSide(),
                         ApiSettings{.connectTimeout = std::chrono::milliseconds(250),
                                     .idleTimeout = std::chrono::milliseconds(700),
                                     .totalTimeout = std::chrono::milliseconds(1500),
                                     .queuePause = std::chrono::milliseconds(20)});
        QCOMPARE(other.httpClient().connectTimeout(), std::chrono::milliseconds(250));
        QCOMPARE(other.httpClient().idleTimeout(), std::chrono::milliseconds(700));
        QCOMPARE(other.httpClient().totalTimeout(), std::chrono::milliseconds(1500));
        // The first service still has the default 5-minute total timeout, so the settings given to
        // the second did not leak into it.
        QCOMPARE(api.httpClient().totalTimeout(), std::chrono::minutes(5));
        QCOMPARE(other.settings().queuePause, std::chrono::milliseconds(20));
        QCOMPARE(other.httpClient().interceptorCount(), 0);
        // Setting the second service's account leaves the first empty, so the services do not
        // share an account either.
        other.currentAccount().set(Account());
        QVERIFY(!api.currentAccount().value());
    }

    void authorizationFollowsTheStoredToken_data() {
        // The QString() row stores an empty string as the token, so the storage holds a value that
        // is merely empty.
        QTest::addColumn<QString>("stored"); // "-" for none, "@" for a valid token
        QTest::addColumn<bool>("withToken");
        QTest::newRow("no token") << QStringLiteral("-") << false;
        QTest::newRow("valid token") << QStringLiteral("@") << true;
        QTest::newRow("empty token is still sent") << QString() << true;
    }

    void authorizationFollowsTheStoredToken() {
        QFETCH(QString, stored);
        QFETCH(bool, withToken);
        // token keeps the marker unless it is replaced. For "@" it becomes the token that signInAs
        // produced, so the header check below can compare against it.
        QString token = stored;
        if (stored == u"@")
            token = backend().signInAs(text(seed::kTechnicianId));
        else if (stored != u"-")
            backend().secureStorage.values.insert(QStringLiteral("access_token"), stored);

        LogCapture log;
        try {
            // With no token or an empty one, the backend refuses with 401. With a valid token the
            // call succeeds, so the catch is reached only in the refusing rows.
            await(backend().api.fetchMe());
        } catch (const HttpClientError &error) {
            QCOMPARE(error.statusCode(), std::optional<int>(401)); // no valid token: the backend refuses
        }
        // Exactly one request reaches /auth/me in every row, so refusals are not retried.
        const auto requests = backend().server.requestsTo(QStringLiteral("/auth/me"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().hasHeader("Authorization"), withToken);
        if (withToken)
            QCOMPARE(requests.first().header("Authorization").trimmed(),
                     QByteArray("Bearer " + token.toUtf8()).trimmed());
        // The log line records only whether a token was sent, as true or false. It must be the
        // first message in the quorvel.api category.
        const QString line = QStringLiteral("Request an: /auth/me mit Token: ") +
                             (withToken ? QStringLiteral("true") : QStringLiteral("false"));
        QCOMPARE(log.messages(QStringLiteral("quorvel.api")).value(0), line);
        // The token itself never appears in the log. An empty token or the "-" marker would match
        // almost any text, so those rows skip this check.
        if (!token.isEmpty() && stored != u"-")
            QVERIFY(!log.anyContains(token));
    }

    void fetchMeSetsTheCurrentAccount() {
        backend().signInAs(text(seed::kSuperAdminId));
        QList<std::optional<Account>> seen;
        // seen collects every change of the current account. Its single entry after fetchMe shows
        // that listen() does not replay the current value and that fetchMe sets it once.
        backend().api.currentAccount().listen(
            [&](const std::optional<Account> &account) { seen.append(account); });
        const Account account = await(backend().api.fetchMe());
        QCOMPARE(account.id, text(seed::kSuperAdminId));
        QCOMPARE(account.email, text(seed::kSuperAdminEmail));
        QVERIFY(account.verified);
        // The super admin's scopes are exactly the two the backend lists, yet hasScope still
        // counts TECHNICIAN as held.
        QCOMPARE(account.scopes, (QList<UserScope>{UserScope::SUPER_ADMIN, UserScope::DESKTOP}));
        QVERIFY(hasScope(account, UserScope::TECHNICIAN));
        QCOMPARE(backend().api.currentAccount().value(), std::optional<Account>(account));
        QCOMPARE(seen.size(), 1);
    }

    // The account of the stored token is kept beside it, as the backend
    // sent it, so that a start without the backend knows it; it goes with
    // the token at the sign-out.
    void keptAccountGoesWithTheToken() {
        backend().signInAs(text(seed::kTechnicianId));
        const Account account = await(backend().api.fetchMe());
        QCOMPARE(backend().api.keptAccount().value(), std::optional<Account>(account));
        // The copy is written after fetchMe has returned and is not awaited, so the test polls for
        // it.
        QTRY_VERIFY(backend().secureStorage.values.contains(u"current_account"_s));
        const QString copy = backend().secureStorage.values.value(u"current_account"_s);
        // A "firstname" key shows that the stored copy is the backend's JSON as received, not a
        // reformatted version.
        QVERIFY(copy.contains(u"\"firstname\""_s)); // the answer as received
        QCOMPARE(accountFromJsonBody(copy.toUtf8()), account);

        // The next start, without the backend: the copy is the kept account;
        // the current account stays the backend's answer alone.
        ApiService restarted(backend().hub.appSide());
        await(restarted.restoreKeptAccount());
        QCOMPARE(restarted.keptAccount().value(), std::optional<Account>(account));
        QVERIFY(!restarted.currentAccount().value());
        // Taken only where none is known yet.
        Account other;
        other.id = text(seed::kCompanyAdminId);
        // A kept account that is already known is not overwritten by the stored copy.
        restarted.keptAccount().set(other);
        await(restarted.restoreKeptAccount());
        QCOMPARE(restarted.keptAccount().value()->id, other.id);

        QCOMPARE(restarted.signOutCount(), quint64(0));
        // logout() counts a sign-out and clears the kept account at once. The storage wipe runs
        // afterwards, hence the polling on the next lines.
        restarted.logout();
        QCOMPARE(restarted.signOutCount(), quint64(1));
        QVERIFY(!restarted.keptAccount().value());
        QTRY_VERIFY(!backend().secureStorage.values.contains(u"current_account"_s));
        QVERIFY(!backend().secureStorage.values.contains(u"access_token"_s));
        // With the copy gone, restoring finds nothing and the kept account stays empty.
        await(restarted.restoreKeptAccount());
        QVERIFY(!restarted.keptAccount().value());
    }

    void unreadableAccountCopyCountsAsNone() {
        // A copy that is not valid JSON counts as no account, and restoreKeptAccount() does not
        // throw.
        backend().secureStorage.values.insert(u"current_account"_s, u"{kein json"_s);
        await(backend().api.restoreKeptAccount());
        QVERIFY(!backend().api.keptAccount().value());
        // A storage that fails every call also leaves the kept account empty, and the await still
        // returns normally.
        backend().secureStorage.failing = true;
        await(backend().api.restoreKeptAccount());
        QVERIFY(!backend().api.keptAccount().value());
    }

    // Nothing brings the account back after the sign-out has wiped it: not
    // a fetchMe answered after it, nor a copy read before it.
    void signOutWinsOverLateAccountAnswers() {
        // A separate server answers /auth/me with a technician account, so the answer can arrive
        // after logout() has already run.
        LoopbackServer late;
        QVERIFY(late.listen());
        late.setScript(LoopbackServer::answer(
            200, R"({"id":"spaet","firstname":"S","lastname":"P","email":"s@p.de","scopes":["TECHNICIAN"]})",
            300));
        await(backend().api.setApiBaseUrl(late.baseUrl()));
        // A token is stored so the request can go out with one.
        backend().secureStorage.values.insert(u"access_token"_s, u"t"_s);
        QCoro::Task<Account> fetching = backend().api.fetchMe();
        // The request has reached the server before the sign-out happens.
        QTRY_COMPARE(late.requests().size(), 1);
        backend().api.logout();
        QCOMPARE(await(std::move(fetching)).id, u"spaet"_s); // the caller still gets its answer
        QVERIFY(!backend().api.keptAccount().value());
        // Events run long enough for any deferred copy write to take place. No write of
        // current_account may appear among the storage calls.
        QTest::qWait(50);
        QVERIFY(!backend().secureStorage.calls.contains(u"write current_account"_s));
        QVERIFY(!backend().secureStorage.values.contains(u"current_account"_s));

        // Second case: a kept-account read is already under way when the sign-out comes.
        const QString copy = uR"({"id":"x","firstname":"","lastname":""})"_s;
        backend().secureStorage.values.insert(u"current_account"_s, copy);
        // With holdReads set, every storage read stays open until releaseOneRead() is called.
        backend().secureStorage.holdReads = true;
        QCoro::Task<> restoring = backend().api.restoreKeptAccount();
        QTRY_COMPARE(backend().secureStorage.heldReadCount(), 1);
        backend().api.logout();
        QTRY_VERIFY(!backend().secureStorage.values.contains(u"current_account"_s));
        // The read answers with what it found before the wipe.
        backend().secureStorage.values.insert(u"current_account"_s, copy);
        // The released read returns the reinserted copy, yet the sign-out that came in between
        // keeps the kept account empty.
        backend().secureStorage.releaseOneRead();
        await(std::move(restoring));
        QVERIFY(!backend().api.keptAccount().value());
    }

    // A 401 signs out on ordinary paths and on /auth/me, but not on the two sign-in steps. A 403
    // or a 500 never signs out.
    void statusHandling_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("401 on an ordinary path") << QStringLiteral("/sick") << 401 << true;
        QTest::newRow("401 on /auth/me") << QStringLiteral("/auth/me") << 401 << true;
        QTest::newRow("401 on the code step") << QStringLiteral("/auth/magic/pin/complete") << 401 << false;
        QTest::newRow("401 on the e-mail step") << QStringLiteral("/auth/magic/pin") << 401 << false;
        QTest::newRow("403") << QStringLiteral("/sick") << 403 << false;
        QTest::newRow("500") << QStringLiteral("/sick") << 500 << false;
    }

    void statusHandling() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(bool, signsOut);
        backend().signInAs(text(seed::kTechnicianId));
        // Together with the two tokens and the account copy, these two extra keys make five stored
        // values. The "no sign-out" rows check exactly that count.
        backend().secureStorage.values.insert(QStringLiteral("sync_queue"), QStringLiteral("[]"));
        backend().secureStorage.values.insert(QStringLiteral("payslip_cache"), QStringLiteral("[]"));
        await(backend().api.fetchMe());
        QVERIFY(backend().api.currentAccount().value());
        // The account's copy goes beside the token (written after the answer, not awaited).
        QTRY_VERIFY(backend().secureStorage.values.contains(QStringLiteral("current_account")));
        const QStringList stored = backend().secureStorage.values.keys();

        backend().server.answerWith(path, status, R"({"message":"nein"})");
        // Going through httpClient() directly still passes the auth interceptor. That is where the
        // status decides whether to sign out.
        const HttpClientError error = expectClientError(backend().api.httpClient().get(path));
        QCOMPARE(error.statusCode(), std::optional<int>(status)); // the call fails either way
        QCOMPARE(backend().api.signsOut(error), signsOut);        // what callers ask afterwards

        // The backend counts each sign-out, so a 401 that signs out gives exactly one.
        QCOMPARE(backend().signOuts(), signsOut ? 1 : 0);
        QCOMPARE(backend().api.currentAccount().value().has_value(), !signsOut);
        if (signsOut) {
            // The wipe is not awaited by the sign-out. The offline queue
            // stays: its entries wait for their account's next sign-in.
            QTRY_COMPARE(backend().secureStorage.values.keys(), QStringList{QStringLiteral("sync_queue")});
            QVERIFY(backend().secureStorage.calls.contains(QStringLiteral("deleteAll")));
        } else {
            // Without a sign-out, every stored key stays and deleteAll is never called.
            QCOMPARE(backend().secureStorage.values.keys(), stored);
            QCOMPARE(stored.size(), 5);
            QVERIFY(!backend().secureStorage.calls.contains(QStringLiteral("deleteAll")));
        }
    }

    void signInByCode() {
        const QString email = text(seed::kTechnicianEmail);
        // The e-mail step returns a non-empty attempt token. Its body is exactly {"email":...}
        // sent as JSON, and the server keeps a six-digit code for the address.
        const QString attempt = await(backend().api.requestLoginPin(email));
        QVERIFY(!attempt.isEmpty());
        const auto pinRequest = backend().server.requestsTo(QStringLiteral("/auth/magic/pin"));
        QCOMPARE(pinRequest.size(), 1);
        QCOMPARE(pinRequest.first().body, "{\"email\":\"" + email.toUtf8() + "\"}");
        QCOMPARE(pinRequest.first().header("Content-Type"), QByteArray("application/json"));
        const QString pin = backend().server.data().lastPinFor(email).value_or(QString());
        QCOMPARE(pin.size(), 6);

        // A wrong code: the sign-in path's 401 signs nobody out.
        backend().secureStorage.values.insert(QStringLiteral("sync_queue"), QStringLiteral("[1]"));
        // Picks a six-digit code that is sure to differ from the real one.
        const QString wrong = pin == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
        const HttpClientError rejected = expectClientError(backend().api.completeLoginPin(attempt, wrong));
        QCOMPARE(rejected.statusCode(), std::optional<int>(401));
        QVERIFY(errorText(rejected).contains(QStringLiteral("401")));
        QCOMPARE(backend().signOuts(), 0);
        // The queued entry is untouched, which confirms that the wrong code wiped nothing.
        QCOMPARE(backend().secureStorage.values.value(QStringLiteral("sync_queue")), QStringLiteral("[1]"));

        // The correct code returns both tokens. The complete step's body carries the attempt token
        // and the code as {"token":...,"pin":...}.
        const TokenPair tokens = await(backend().api.completeLoginPin(attempt, pin));
        const auto completeRequest = backend().server.requestsTo(QStringLiteral("/auth/magic/pin/complete"));
        QCOMPARE(completeRequest.last().body,
                 "{\"token\":\"" + attempt.toUtf8() + "\",\"pin\":\"" + pin.toUtf8() + "\"}");
        const QString access = tokens.accessToken;
        const QString refresh = tokens.refreshToken;
        QVERIFY(!access.isEmpty() && !refresh.isEmpty());

        // The call log is cleared, so the next check sees only what saveTokens did: the access
        // token written first, then the refresh token.
        backend().secureStorage.calls.clear();
        await(backend().api.saveTokens(access, refresh));
        QCOMPARE(backend().secureStorage.calls,
                 (QStringList{QStringLiteral("write access_token"), QStringLiteral("write refresh_token")}));
        QCOMPARE(await(backend().api.readAccessToken()), std::optional<QString>(access));
        QCOMPARE(await(backend().api.fetchMe()).id, text(seed::kTechnicianId));
        // The storage options of the last call ask for the "unlocked" accessibility.
        QCOMPARE(backend().secureStorage.lastOptions.value(QStringLiteral("accessibility")).toString(),
                 QStringLiteral("unlocked"));
    }

    void signInRefusals_data() {
        QTest::addColumn<QString>("email");
        QTest::newRow("no such account") << QStringLiteral("niemand@nordwerk-netzservice.de");
        QTest::newRow("account not activated") << text(seed::kPendingEmail);
    }

    void signInRefusals() {
        QFETCH(QString, email);
        // The dev server answers both an unknown address and an account that is not activated with
        // 418. Neither signs anyone out.
        const HttpClientError error = expectClientError(backend().api.requestLoginPin(email));
        QCOMPARE(error.statusCode(), std::optional<int>(418));
        QCOMPARE(backend().signOuts(), 0);
    }

    // Each row gives one sign-in endpoint a 200 answer in the wrong shape: a missing, numeric or
    // null token, plain text, a list instead of an object, or an account without firstname.
    void wronglyShapedSignInAnswers_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("pin: no token") << QStringLiteral("/auth/magic/pin") << QByteArray(R"({"tok":"x"})")
                                       << QByteArray("application/json");
        QTest::newRow("pin: token is a number")
            << QStringLiteral("/auth/magic/pin") << QByteArray(R"({"token":5})")
            << QByteArray("application/json");
        QTest::newRow("pin: token null") << QStringLiteral("/auth/magic/pin")
                                         << QByteArray(R"({"token":null})") << QByteArray("application/json");
        QTest::newRow("pin: plain text")
            << QStringLiteral("/auth/magic/pin") << QByteArray("token") << QByteArray("text/plain");
        QTest::newRow("complete: a list") << QStringLiteral("/auth/magic/pin/complete") << QByteArray("[1]")
                                          << QByteArray("application/json");
        QTest::newRow("me: no firstname")
            << QStringLiteral("/auth/me") << QByteArray(R"({"id":"x","lastname":"Weber"})")
            << QByteArray("application/json");
    }

    void wronglyShapedSignInAnswers() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        backend().server.answerWith(path, 200, body, contentType);
        // Each path is driven through the ApiService call that reads it, and every one must throw
        // TypeError.
        if (path == u"/auth/magic/pin")
            QVERIFY_THROWS_EXCEPTION(TypeError,
                                     await(backend().api.requestLoginPin(QStringLiteral("a@b.de"))));
        else if (path == u"/auth/me")
            QVERIFY_THROWS_EXCEPTION(TypeError, await(backend().api.fetchMe()));
        else
            QVERIFY_THROWS_EXCEPTION(TypeError, await(backend().api.completeLoginPin(
                                                    QStringLiteral("t"), QStringLiteral("123456"))));
        // The malformed /auth/me answer sets no current account.
        QVERIFY(!backend().api.currentAccount().value());
    }

    void tokenStepsRunOneAfterAnother() {
        const QString token = backend().signInAs(text(seed::kCompanyAdminId));
        // With reads held and the call log cleared, the test can count each token read as it
        // happens.
        backend().secureStorage.holdReads = true;
        backend().secureStorage.calls.clear();
        QCoro::Task<Account> first = backend().api.fetchMe();
        QCoro::Task<Account> second = backend().api.fetchMe();

        // The first fetch's token read has started. The qWait shows that the second fetch does not
        // begin its own read while the first is still unanswered.
        QTRY_COMPARE(backend().secureStorage.readCount(), 1);
        // While the first request's token read is unanswered, the second waits its turn.
        QTest::qWait(50);
        QCOMPARE(backend().secureStorage.readCount(), 1);
        backend().secureStorage.releaseOneRead();
        // Releasing the first read lets the second read start. Token reads therefore run strictly
        // one after another.
        QTRY_COMPARE(backend().secureStorage.readCount(), 2);
        backend().secureStorage.releaseOneRead();

        QCOMPARE(await(std::move(first)).id, text(seed::kCompanyAdminId));
        QCOMPARE(await(std::move(second)).id, text(seed::kCompanyAdminId));
        for (const auto &request : backend().server.requestsTo(QStringLiteral("/auth/me")))
            QCOMPARE(request.header("Authorization"), "Bearer " + token.toUtf8());
    }

    void twoUnauthorizedAnswersSignOutOneAfterTheOther() {
        backend().signInAs(text(seed::kTechnicianId));
        // With all tokens revoked, both fetches come back with 401.
        backend().server.data().revokeAllTokens();
        QCoro::Task<Account> first = backend().api.fetchMe();
        QCoro::Task<Account> second = backend().api.fetchMe();
        QCOMPARE(expectClientError(std::move(first)).statusCode(), std::optional<int>(401));
        QCOMPARE(expectClientError(std::move(second)).statusCode(), std::optional<int>(401));
        // Each 401 signs out in turn, so the count is 2. No queue was stored here, so the storage
        // ends up completely empty.
        QCOMPARE(backend().signOuts(), 2);
        QTRY_VERIFY(backend().secureStorage.values.isEmpty());
    }

    void noAnswerIsTheClientsError() {
        backend().signInAs(text(seed::kTechnicianId));
        // The server holds /auth/me requests. Once a request has arrived, the queued call releases
        // the held requests.
        backend().server.holdRequests(QStringLiteral("/auth/me"));
        connect(&backend().server, &quorvel::devserver::DevServer::requestReceived, &backend().server,
                [this]() {
                    QMetaObject::invokeMethod(
                        &backend().server, [this]() { backend().server.releaseHeldRequests(); },
                        Qt::QueuedConnection);
                });
        const HttpClientError error = expectClientError(backend().api.fetchMe());
        // The client sees a connection error with no status. That is not a 401, so nobody is
        // signed out and no account is set.
        QCOMPARE(error.kind(), HttpClientError::Kind::Connection);
        QVERIFY(!error.statusCode());
        QCOMPARE(backend().signOuts(), 0);
        QVERIFY(!backend().api.currentAccount().value());
    }

    void callsOutlivingTheServiceChangeNothingOfIt() {
        backend().signInAs(text(seed::kTechnicianId));
        int signOuts = 0;
        // A second service of its own, wired to the dev server, whose sign-out callback only
        // counts.
        auto api = std::make_unique<ApiService>(backend().hub.appSide(), quorvel::test::testApiSettings());
        await(api->setApiBaseUrl(backend().server.baseUrl()));
        // signOuts counts calls of the callback given to setNavigatorKey, and it must stay 0.
        api->setNavigatorKey([&signOuts]() { ++signOuts; });
        api->installAuthInterceptor();
        backend().server.holdRequests(QStringLiteral("/auth/me"));
        QCoro::Task<Account> fetching = api->fetchMe();
        QTRY_COMPARE(backend().server.requestsTo(QStringLiteral("/auth/me")).size(), 1);

        api.reset(); // the owner goes while the call waits for its answer
        backend().server.answerWith(QStringLiteral("/auth/me"), 401);
        backend().server.releaseHeldRequests();
        // The caller still receives the 401 after the service is gone, but it triggers no sign-out
        // callback.
        QCOMPARE(expectClientError(std::move(fetching)).statusCode(), std::optional<int>(401));
        QCOMPARE(signOuts, 0);
        // Both tokens stay in storage, so the late 401 wiped nothing either.
        QCOMPARE(backend().secureStorage.values.size(), 2); // the tokens stay
    }

    void logoutWithAFailingStore() {
        backend().signInAs(text(seed::kTechnicianId));
        await(backend().api.fetchMe());
        // Every storage call fails from here on.
        backend().secureStorage.failing = true;
        backend().api.logout(); // the store's error is not reported
        // The sign-out is still counted and the account is cleared, even though the storage cannot
        // be wiped.
        QCOMPARE(backend().signOuts(), 1);
        QVERIFY(!backend().api.currentAccount().value());
        // logout() still attempts deleteAll, although the store rejects it.
        QTRY_VERIFY(backend().secureStorage.calls.contains(QStringLiteral("deleteAll")));
    }

    // A store that fails, or never answers, counts as no token: the request
    // goes out without one (so the sign-in calls work) and the log says why.
    void unreadableTokenCountsAsNone_data() {
        QTest::addColumn<bool>("unanswering");
        QTest::newRow("failing store") << false;
        QTest::newRow("store that never answers") << true;
    }

    void unreadableTokenCountsAsNone() {
        QFETCH(bool, unanswering);
        backend().signInAs(text(seed::kTechnicianId));
        // One row makes every storage call fail. The other row leaves calls unanswered, which only
        // the 200 ms timeout set next brings to an end.
        backend().secureStorage.failing = !unanswering;
        backend().secureStorage.unanswering = unanswering;
        backend().api.setSecureStorageTimeout(std::chrono::milliseconds(200));
        LogCapture log;
        // The e-mail step needs no token, so it still succeeds without one.
        const QString attempt = await(backend().api.requestLoginPin(text(seed::kTechnicianEmail)));
        QVERIFY(!attempt.isEmpty());
        const auto sent = backend().server.requestsTo(QStringLiteral("/auth/magic/pin"));
        QCOMPARE(sent.size(), 1);
        // No Authorization header is sent, and the log states both that the token could not be
        // read and that the request went without one.
        QVERIFY(!sent.first().hasHeader("Authorization"));
        QVERIFY(log.anyContains(QStringLiteral("Token nicht lesbar")));
        QVERIFY(log.anyContains(QStringLiteral("Request an: /auth/magic/pin mit Token: false")));
    }

    // A call that the store never answers fails after the store's timeout;
    // the store's next call is not held up by it.
    void storeCallThatNeverEnds() {
        // SecureStorage is used directly here, with a 200 ms timeout.
        const SecureStorage storage(backend().hub.appSide(), std::chrono::milliseconds(200));
        backend().secureStorage.unanswering = true;
        try {
            await(storage.write(QStringLiteral("access_token"), QStringLiteral("t1")), 5000);
            QFAIL("expected PlatformException");
        } catch (const quorvel::engine::PlatformException &error) {
            // The unanswered write fails with the storage's timeout code rather than hanging.
            QCOMPARE(error.code(), QString::fromLatin1(SecureStorage::kTimeoutCode));
        }
        // The fake still holds that write unanswered; the timeout only stopped waiting for it.
        QCOMPARE(backend().secureStorage.unansweredCount(), 1);
        backend().secureStorage.unanswering = false;
        backend().secureStorage.values.insert(QStringLiteral("access_token"), QStringLiteral("t0"));
        // Once the store answers again, a read and a write both complete normally despite the
        // abandoned call.
        QCOMPARE(await(storage.read(QStringLiteral("access_token")), 5000), std::optional<QString>(u"t0"_s));
        await(storage.write(QStringLiteral("refresh_token"), QStringLiteral("r1")), 5000);
        QCOMPARE(backend().secureStorage.values.value(QStringLiteral("refresh_token")), QStringLiteral("r1"));
    }

    void baseUrlIsStoredUnchanged() {
        // The base URL is given with a trailing slash.
        const QString withSlash = backend().server.baseUrl() + u'/';
        await(backend().api.setApiBaseUrl(withSlash));
        // The URL is stored in preferences, in apiBaseUrl() and in the client exactly as given,
        // slash included.
        QCOMPARE(backend().preferences.values.value(QStringLiteral("api_base_url")).toString(), withSlash);
        QCOMPARE(backend().api.apiBaseUrl().value(), withSlash);
        QCOMPARE(backend().api.httpClient().baseUrl(), withSlash);

        backend().signInAs(text(seed::kTechnicianId));
        QCOMPARE(await(backend().api.fetchMe()).id, text(seed::kTechnicianId));
        // Requests still reach the plain /auth/me path with the slashed base.
        QCOMPARE(backend().server.requests().last().path, QStringLiteral("/auth/me"));

        // A value without host changes nothing.
        backend().preferences.calls.clear();
        // A value without a host throws ArgumentError before anything is written, so neither the
        // stored nor the active URL changes.
        QVERIFY_THROWS_EXCEPTION(ArgumentError,
                                 await(backend().api.setApiBaseUrl(QStringLiteral("kein-host"))));
        QCOMPARE(backend().api.apiBaseUrl().value(), withSlash);
        QCOMPARE(backend().api.httpClient().baseUrl(), withSlash);
        QVERIFY(backend().preferences.calls.isEmpty());
    }

    // The new address is stored before the client uses it: when the write
    // fails nothing changes, and the next request (with its token) still
    // goes to the old backend.
    void baseUrlThatCannotBeStored() {
        const QString before = backend().api.apiBaseUrl().value();
        backend().signInAs(text(seed::kTechnicianId));
        LoopbackServer other;
        QVERIFY(other.listen() != 0);
        // Every preference write now fails.
        backend().preferences.failingWrites = true;
        QVERIFY_THROWS_EXCEPTION(quorvel::engine::PlatformException,
                                 await(backend().api.setApiBaseUrl(other.baseUrl())));
        // The write was attempted and failed with PlatformException. The base URL therefore stays
        // as before, both in the service and in the client.
        QVERIFY(backend().preferences.calls.contains(QStringLiteral("setString api_base_url")));
        QCOMPARE(backend().api.apiBaseUrl().value(), before);
        QCOMPARE(backend().api.httpClient().baseUrl(), before);
        QCOMPARE(await(backend().api.fetchMe()).id, text(seed::kTechnicianId));
        // The following fetchMe reached the old backend, and the other server saw no connection.
        QCOMPARE(other.connections(), 0);
    }

    void uploadGoesWithoutToken() {
        backend().signInAs(text(seed::kTechnicianId));
        // The call log is cleared, so the check at the end can show that the upload read nothing
        // from storage.
        backend().secureStorage.calls.clear();
        LogCapture log;
        const QByteArray jpeg("\xff\xd8\xff\xe0 jpeg", 9);
        await(backend().api.uploadToUrl(jpeg, QStringLiteral("image/jpeg"),
                                        backend().server.presignedUploadUrl(QStringLiteral("sick-12.jpg"))));
        // The upload is a PUT that carries the given content type and bytes unchanged and no
        // Authorization header. The storage records the object with that content type.
        const auto put = backend().server.requests().last();
        QCOMPARE(put.method, QByteArray("PUT"));
        QVERIFY(!put.hasHeader("Authorization"));
        QCOMPARE(put.header("Content-Type"), QByteArray("image/jpeg"));
        QCOMPARE(put.body, jpeg);
        QCOMPARE(backend().server.object(QStringLiteral("sick-12.jpg"))->contentType,
                 QByteArray("image/jpeg"));
        QVERIFY(backend().secureStorage.calls.isEmpty()); // no token was even read
        // The upload writes nothing to the quorvel.api log.
        QVERIFY(log.messages(QStringLiteral("quorvel.api")).isEmpty());
    }

    void storageAnswersSignNobodyOut() {
        backend().signInAs(text(seed::kTechnicianId));
        // The storage answers 401 for this object.
        backend().server.answerWith(QStringLiteral("/storage/sick-12.jpg"), 401);
        const QString url = backend().server.presignedUploadUrl(QStringLiteral("sick-12.jpg"));
        const HttpClientError error =
            expectClientError(backend().api.uploadToUrl("x", QStringLiteral("image/png"), url));
        QCOMPARE(error.statusCode(), std::optional<int>(401));
        // A storage 401 signs nobody out, and both tokens stay in storage.
        QCOMPARE(backend().signOuts(), 0);
        QCOMPARE(backend().secureStorage.values.size(), 2);
        // The text names the object, never the URL's signature.
        const QString shown = errorText(error);
        QVERIFY2(shown.contains(QStringLiteral("/storage/sick-12.jpg")), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("signature")) && !shown.contains(QStringLiteral("expires")),
                 qPrintable(shown));
    }

    void downloadToFile() {
        QTemporaryDir dir;
        // The download writes to a file inside a temporary directory.
        const QString target = dir.filePath(QStringLiteral("payslip_2025_01.pdf"));
        backend().server.storeObject(QStringLiteral("p1"), "%PDF-1.7 inhalt", "application/pdf");
        await(backend().api.downloadToFile(target,
                                           backend().server.presignedDownloadUrl(QStringLiteral("p1"))));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("%PDF-1.7 inhalt"));
        // The written file must not be readable by group or others.
        QCOMPARE(QFile::permissions(target) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // The storage request carries no token.
        QVERIFY(!backend().server.requests().last().hasHeader("Authorization"));
    }

    void transferUrls_data() {
        // The rules are as follows. https is always allowed. http is allowed on loopback,
        // including any 127.x address, ::1 and localhost in any case, and anywhere else only when
        // the backend itself uses http, whatever the case of the scheme. Look-alike hosts, other
        // schemes, relative URLs and URLs without a host are always refused.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("base"); // the backend's base URL
        QTest::addColumn<bool>("allowed");
        const QString https = QStringLiteral("https://api.quorvel.de");
        const QString http = QStringLiteral("http://192.168.0.5:8080/api");
        QTest::newRow("https") << QStringLiteral("https://storage.example.com/b/k?X-Sig=1") << https << true;
        QTest::newRow("https, backend on http")
            << QStringLiteral("https://storage.example.com/k") << http << true;
        QTest::newRow("http on 127.0.0.1") << QStringLiteral("http://127.0.0.1:9000/k") << https << true;
        QTest::newRow("http on 127.8.9.10") << QStringLiteral("http://127.8.9.10/k") << https << true;
        QTest::newRow("http on ::1") << QStringLiteral("http://[::1]:9000/k") << https << true;
        QTest::newRow("http on localhost") << QStringLiteral("http://LOCALHOST/k") << https << true;
        QTest::newRow("http elsewhere") << QStringLiteral("http://storage.example.com/k") << https << false;
        QTest::newRow("http elsewhere, backend on http")
            << QStringLiteral("http://storage.example.com/k") << http << true;
        QTest::newRow("http elsewhere, backend on HTTP")
            << QStringLiteral("http://storage.example.com/k") << QStringLiteral("HTTP://10.0.0.2") << true;
        QTest::newRow("http on a look-alike")
            << QStringLiteral("http://127.0.0.1.example.com/k") << https << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << https << false;
        QTest::newRow("file, backend on http") << QStringLiteral("file:///etc/passwd") << http << false;
        QTest::newRow("qrc") << QStringLiteral("qrc:/app/icon.png") << http << false;
        QTest::newRow("data") << QStringLiteral("data:application/pdf;base64,JVBERi0=") << http << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/k") << http << false;
        QTest::newRow("relative") << QStringLiteral("/storage/k") << http << false;
        QTest::newRow("https without host") << QStringLiteral("https:///k") << https << false;
        QTest::newRow("http without host, backend on http") << QStringLiteral("http:///k") << http << false;
    }

    void transferUrls() {
        QFETCH(QString, url);
        QFETCH(QString, base);
        QFETCH(bool, allowed);
        // Each row's URL and backend base go through isAllowedTransferUrl(), which must give the
        // expected answer.
        QCOMPARE(isAllowedTransferUrl(url, base), allowed);
    }

    // Through the base-URL switch the backend may itself be on http: its
    // storage addresses on http are then taken, elsewhere they are refused.
    void httpStorageFollowsTheBackend() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("p.pdf"));
        // Not loopback, and refused at once when connected to: no name to look up.
        const QString elsewhere = QStringLiteral("http://0.0.0.0:1/storage/p1?X-Signature=geheim");
        // With an https backend, the http URL is refused before any connection is made.
        await(backend().api.setApiBaseUrl(QStringLiteral("https://api.quorvel.de")));
        QCOMPARE(expectClientError(backend().api.downloadToFile(target, elsewhere)).kind(),
                 HttpClientError::Kind::RefusedUrl);
        // With an http backend, the same URL is allowed and fails only when connecting.
        await(backend().api.setApiBaseUrl(QStringLiteral("http://api.quorvel.invalid")));
        // Allowed now: the call goes out (and finds nobody there).
        QCOMPARE(expectClientError(backend().api.downloadToFile(target, elsewhere)).kind(),
                 HttpClientError::Kind::Connection);
        // Neither attempt leaves a file behind.
        QVERIFY(!QFile::exists(target));
    }

    // Redirects of a transfer go to other hosts too (they carry no token),
    // under the same scheme rule.
    void transferRedirects_data() {
        // Downloads follow 302 and 307 to the storage on another host. An upload answered with 307
        // fails with that status instead of being resent. Redirects to http elsewhere or to file:
        // are not followed.
        QTest::addColumn<QString>("kind"); // "download" or "upload"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("to"); // "storage": the devserver, on another host than the redirector
        QTest::addColumn<bool>("followed");
        QTest::newRow("download, 302 to another host") << u"download"_s << 302 << u"storage"_s << true;
        QTest::newRow("download, 307 to another host") << u"download"_s << 307 << u"storage"_s << true;
        // A write is never sent twice, not even where a redirect asks for it.
        QTest::newRow("upload, 307 to another host") << u"upload"_s << 307 << u"storage"_s << false;
        QTest::newRow("download to http elsewhere")
            << u"download"_s << 302 << u"http://storage.invalid/k"_s << false;
        QTest::newRow("download to file:") << u"download"_s << 302 << u"file:///etc/hostname"_s << false;
    }

    void transferRedirects() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, to);
        QFETCH(bool, followed);
        await(backend().api.setApiBaseUrl(QStringLiteral("https://api.quorvel.de"))); // http only on loopback
        backend().signInAs(text(seed::kTechnicianId));
        backend().server.storeObject(QStringLiteral("p1"), "%PDF-1.7 inhalt", "application/pdf");
        QString target = to;
        if (to == u"storage") {
            const QString presigned = kind == u"upload"
                                          ? backend().server.presignedUploadUrl(QStringLiteral("up.jpg"))
                                          : backend().server.presignedDownloadUrl(QStringLiteral("p1"));
            target = presigned;
        }
        LoopbackServer redirector(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(redirector.listen() != 0);
        redirector.setScript(LoopbackServer::redirect(status, target));
        // The signature in the start URL lets the test check that it never shows up in an error
        // text.
        const QString start = redirector.baseUrl() + u"/start?X-Signature=geheim"_s;

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("p.pdf"));
        QCoro::Task<> transfer =
            kind == u"upload"
                ? backend().api.uploadToUrl("\xff\xd8 jpeg", QStringLiteral("image/jpeg"), start)
                : backend().api.downloadToFile(file, start);
        if (followed) {
            await(std::move(transfer));
            // The request that reached the storage carries no token, and the downloaded file holds
            // the stored bytes.
            const auto last = backend().server.requests().last();
            QVERIFY(!last.hasHeader("Authorization"));
            QFile written(file);
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), QByteArray("%PDF-1.7 inhalt"));
        } else {
            const HttpClientError error = expectClientError(std::move(transfer));
            if (kind == u"upload") {
                // The upload's error carries the redirect status, and no object was created at the
                // storage.
                QCOMPARE(error.statusCode(), std::optional<int>(status));
                QVERIFY(!backend().server.object(QStringLiteral("up.jpg")));
            } else if (to.startsWith(u"http")) { // QtNetwork never follows to other schemes
                QCOMPARE(error.kind(), HttpClientError::Kind::RefusedUrl);
            }
            // The start URL's signature is not in the error text, and a failed download leaves no
            // file.
            QVERIFY(!errorText(error).contains(QStringLiteral("geheim")));
            QVERIFY(!QFile::exists(file));
        }
        // QtNetwork 6.4 at times sends a followed read to the first server once more; a write never.
        if (kind == u"upload")
            QCOMPARE(redirector.requests().size(), 1);
        // Even the first server never receives a token.
        for (const LoopbackServer::Received &request : redirector.requests())
            QVERIFY(!request.header("Authorization"));
        // None of the rows signs anybody out.
        QCOMPARE(backend().signOuts(), 0);
    }

    void refusedTransfersTouchNothing() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("kopie.txt"));
        const QString local = dir.filePath(QStringLiteral("geheim.txt"));
        // A local file with secret contents, which a file: URL could otherwise read or overwrite.
        QFile secret(local);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("geheim");
        secret.close();
        const QString fileUrl = QUrl::fromLocalFile(local).toString();
        // The file: URL is refused for both download and upload, and no target file is created.
        QCOMPARE(expectClientError(backend().api.downloadToFile(target, fileUrl)).kind(),
                 HttpClientError::Kind::RefusedUrl);
        QCOMPARE(
            expectClientError(backend().api.uploadToUrl("x", QStringLiteral("text/plain"), fileUrl)).kind(),
            HttpClientError::Kind::RefusedUrl);
        QVERIFY(!QFile::exists(target));
        await(backend().api.setApiBaseUrl(QStringLiteral("https://api.quorvel.de")));
        // With an https backend, an http storage address elsewhere is refused. The text names only
        // the method, the scheme and the host, never the query.
        const HttpClientError error = expectClientError(backend().api.downloadToFile(
            target, QStringLiteral("http://storage.example.com/k?signature=abc")));
        QCOMPARE(errorText(error), QStringLiteral("Adresse nicht erlaubt: Dateien werden nur über https "
                                                  "übertragen (GET http://storage.example.com)"));
        // None of these refusals sent a single request to the server.
        QVERIFY(backend().server.requests().isEmpty());
    }
};

// The tests need no GUI objects, so a core application is enough.
QTEST_GUILESS_MAIN(TestApiService)
#include "tst_api_service.moc"
