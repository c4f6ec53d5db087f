/*
 * Exercises HttpClient against two kinds of peer: a DevServer with routes, canned answers and a
 * request log, and a raw LoopbackServer whose Script makes it stall, close, trickle or misbehave
 * on purpose. Each test slot gets a fresh DevServer from init, and cleanup destroys it, so every
 * request log starts empty. Coroutine calls are driven to completion by await, and
 * expectClientError turns a task that must fail into the HttpClientError it threw. Interceptor
 * steps are free functions that append to g_steps, which init clears, so tests can check the order
 * in which steps ran. Data-driven slots pair a _data function with rows read back by QFETCH.
 */
#include "app/core/api/http_client.h"
#include "app/core/model/errors.h"
#include "devserver/dev_server.h"
#include "tests/support/await.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_server.h"

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <qcoro/qcorotimer.h>

#include <memory>

using namespace quorvel::app;
using quorvel::devserver::DevResponse;
using quorvel::devserver::DevServer;
using quorvel::test::await;
using quorvel::test::LoopbackServer;
using Script = quorvel::test::LoopbackServer::Script;
using namespace Qt::StringLiterals;

// Registers the types with the meta-type system so that QTest::addColumn and QFETCH accept
// ResponseType and Script as column types.
Q_DECLARE_METATYPE(quorvel::app::ResponseType)
Q_DECLARE_METATYPE(quorvel::test::LoopbackServer::Script)

namespace {

// What the interceptor steps saw, in order; the steps are plain functions.
QStringList g_steps;

// Yields an empty string when the request has no X-Name header, so an unnamed request logs as
// "start " with a trailing space.
QString nameOf(const HttpRequest &request) {
    return QString::fromLatin1(request.header("X-Name").value_or(QByteArray()));
}

// The 20 ms sleep suspends the step and hands control back to the event loop. If the client ran
// steps for several requests at once, another request's "start" would land between this request's
// "start" and "end", and requestStepsRunOneAtATime would see it. The X-Passed header lets the test
// confirm that the changed request is the one actually sent.
QCoro::Task<HttpRequest> slowRequestStep(HttpRequest request) {
    g_steps.append(QStringLiteral("start ") + nameOf(request));
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    g_steps.append(QStringLiteral("end ") + nameOf(request));
    request.setHeader("X-Passed", "yes");
    co_return request;
}

// Like slowRequestStep, this suspends between its two log entries so that error steps running at
// the same time would interleave in g_steps; it returns nothing, so it can only observe the error.
QCoro::Task<> slowErrorStep(HttpClientError error) {
    g_steps.append(QStringLiteral("error start ") + error.path());
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    g_steps.append(QStringLiteral("error end ") + error.path());
}

// The co_return makes this function a coroutine, so the exception is stored in the task and
// rethrown when the task is awaited, not when the step is called.
QCoro::Task<HttpRequest> refusingRequestStep(HttpRequest) {
    throw PlainError(QStringLiteral("kein Token lesbar"));
    co_return HttpRequest{};
}

// Records every error it is handed; failingRequestStepFailsTheCallDirectly expects it to stay
// silent.
QCoro::Task<> countingErrorStep(HttpClientError error) {
    g_steps.append(QStringLiteral("error ") + error.path());
    co_return;
}

// Tags a request with X-Name so the interceptor steps can name it in g_steps.
RequestOptions named(const char *name) {
    RequestOptions options;
    options.headers = {{"X-Name", name}};
    return options;
}

// Exceptions of any other type pass through unchanged. A call that succeeds falls through to the
// runtime_error, so a missing failure cannot pass unnoticed.
HttpClientError expectClientError(QCoro::Task<HttpResponse> task) {
    try {
        await(std::move(task));
    } catch (const HttpClientError &error) {
        return error;
    }
    throw std::runtime_error("expected HttpClientError");
}

// True only when the file opened and every byte was written; a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Returns an empty array when the file cannot be opened, so a comparison with the expected content
// fails.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The client's limits scaled down for tests.
HttpClientOptions scaledOptions(const QString &baseUrl) {
    // 1 << 20 is 1048576 bytes (1 MiB). stallsAndLimits builds bodies of exactly this size and of
    // one byte more to test both sides of the limit.
    HttpClientOptions options;
    options.baseUrl = baseUrl;
    options.connectTimeout = std::chrono::milliseconds(200);
    options.idleTimeout = std::chrono::milliseconds(2000);
    options.maxBodyBytes = 1 << 20;
    options.maxDownloadBytes = 1 << 20;
    return options;
}

// Passes only when no group or other bit is set and the owner can both read and write. For
// example, owner read/write plus group read and other read fails because of ReadGroup and
// ReadOther.
bool ownerOnly(const QString &path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    return (permissions & others) == 0 && (permissions & QFileDevice::ReadOwner) &&
           (permissions & QFileDevice::WriteOwner);
}

} // namespace

// A Qt Test object: every private slot is a test function, and init and cleanup run before and
// after each of them.
class TestHttpClient : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServer> m_server;

    // Dereferences m_server, which holds a server only between init and cleanup.
    DevServer &server() { return *m_server; }
    QString base() const { return m_server->baseUrl(); }

private Q_SLOTS:
    // A fresh server per test keeps request counts and canned answers from leaking between tests.
    // listen returns the bound port, and 0 means it failed to listen. The three paths are the ones
    // resolvesPaths expects the server to receive, and each answers GET and POST with an empty
    // JSON object.
    void init() {
        g_steps.clear();
        m_server = std::make_unique<DevServer>();
        QVERIFY(m_server->listen() != 0);
        for (const char *path : {"/echo", "/api/echo", "/abs"}) {
            const QString pattern = QString::fromLatin1(path);
            m_server->route("GET", pattern, [](const auto &) { return DevResponse::json(QJsonObject{}); });
            m_server->route("POST", pattern, [](const auto &) { return DevResponse::json(QJsonObject{}); });
        }
    }

    // Destroying the server after each test frees its port and forgets its routes, held requests
    // and log.
    void cleanup() { m_server.reset(); }

    // Example rows: a base of server + "/api" with path "/echo" must arrive as "/api/echo", so a
    // leading slash joins the base path instead of replacing it. In the last row the base points
    // at a host in the reserved .invalid domain, so a 200 proves that the absolute URL bypassed
    // the base.
    void resolvesPaths_data() {
        QTest::addColumn<QString>("baseSuffix"); // appended to the server's base URL; "-" for a foreign base
        QTest::addColumn<QString>("path");       // "@" stands for the server's base URL
        QTest::addColumn<QString>("received");
        QTest::newRow("plain") << QString() << QStringLiteral("/echo") << QStringLiteral("/echo");
        QTest::newRow("base with trailing slash")
            << QStringLiteral("/") << QStringLiteral("/echo") << QStringLiteral("/echo");
        QTest::newRow("base with a path")
            << QStringLiteral("/api") << QStringLiteral("/echo") << QStringLiteral("/api/echo");
        QTest::newRow("relative path without slash")
            << QStringLiteral("/api/") << QStringLiteral("echo") << QStringLiteral("/api/echo");
        QTest::newRow("absolute URL ignores the base")
            << QStringLiteral("-") << QStringLiteral("@/abs") << QStringLiteral("/abs");
    }

    // The server must see exactly one request, which shows that path resolution causes no extra
    // round trip.
    void resolvesPaths() {
        QFETCH(QString, baseSuffix);
        QFETCH(QString, path);
        QFETCH(QString, received);
        HttpClientOptions options;
        options.baseUrl =
            baseSuffix == u"-" ? QStringLiteral("https://backend.invalid/v1") : base() + baseSuffix;
        HttpClient client(options);
        // Turns the "@" marker into this run's server URL, whose port changes from run to run.
        path.replace(QStringLiteral("@"), base());
        const HttpResponse response = await(client.get(path));
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(server().requests().size(), 1);
        QCOMPARE(server().requests().first().path, received);
    }

    // A path-only string and a bare host without a scheme are both refused, and the earlier base
    // stays in place after a refused set. An empty string is accepted and clears the base. The
    // constructor validates the same way, so an invalid base cannot enter through the options
    // either.
    void refusesBaseUrlWithoutHost() {
        HttpClient client(HttpClientOptions{base(), {}, {}});
        QVERIFY_THROWS_EXCEPTION(ArgumentError, client.setBaseUrl(QStringLiteral("/nur/ein/pfad")));
        QVERIFY_THROWS_EXCEPTION(ArgumentError, client.setBaseUrl(QStringLiteral("api.example.de")));
        QCOMPARE(client.baseUrl(), base());
        client.setBaseUrl(QString()); // empty is allowed
        QCOMPARE(client.baseUrl(), QString());
        QVERIFY_THROWS_EXCEPTION(ArgumentError,
                                 HttpClient(HttpClientOptions{QStringLiteral("ohne-host"), {}, {}}));
    }

    // Each row uses a URL scheme other than http or https; the ftp row points at loopback, so only
    // the scheme can cause the refusal.
    void refusesOtherSchemes_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("qrc") << QStringLiteral("qrc:/icons/app.png");
        QTest::newRow("data") << QStringLiteral("data:text/plain,hallo");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/x");
    }

    // The await sits inside the check, so the test passes whether the client throws when the call
    // is made or when the task runs.
    void refusesOtherSchemes() {
        QFETCH(QString, url);
        HttpClient client;
        QVERIFY_THROWS_EXCEPTION(ArgumentError, await(client.get(url)));
    }

    // The declared Content-Type decides whether data holds parsed JSON. When types were joined
    // after a redirect, the last one counts, and the +json suffix counts as JSON. A scalar like
    // "42" parses to a string. An undeclared or plain-text body, or a Plain reading, stays text.
    // An empty JSON body yields an empty string rather than an error.
    void readsJsonWhenDeclared_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<ResponseType>("responseType");
        QTest::addColumn<QCborValue>("data");
        const QCborValue object(QCborMap{{QStringLiteral("a"), 1}});
        QTest::newRow("json") << QByteArray("application/json") << QByteArray(R"({"a":1})")
                              << ResponseType::Json << object;
        QTest::newRow("json with charset") << QByteArray("application/json; charset=utf-8")
                                           << QByteArray(R"({"a":1})") << ResponseType::Json << object;
        QTest::newRow("joined after a redirect: the last counts")
            << QByteArray("text/plain, application/json") << QByteArray(R"({"a":1})") << ResponseType::Json
            << object;
        QTest::newRow("problem+json") << QByteArray("application/problem+json") << QByteArray(R"({"a":1})")
                                      << ResponseType::Json << object;
        QTest::newRow("json array") << QByteArray("application/json") << QByteArray("[1,2.5]")
                                    << ResponseType::Json << QCborValue(QCborArray{1, 2.5});
        QTest::newRow("json scalar text") << QByteArray("application/json") << QByteArray(R"("42")")
                                          << ResponseType::Json << QCborValue(QStringLiteral("42"));
        QTest::newRow("plain text stays text")
            << QByteArray("text/plain") << QByteArray(R"({"a":1})") << ResponseType::Json
            << QCborValue(QStringLiteral(R"({"a":1})"));
        QTest::newRow("undeclared stays text")
            << QByteArray() << QByteArray("42") << ResponseType::Json << QCborValue(QStringLiteral("42"));
        QTest::newRow("empty json body")
            << QByteArray("application/json") << QByteArray() << ResponseType::Json << QCborValue(QString());
        QTest::newRow("plain reading ignores json")
            << QByteArray("application/json") << QByteArray(R"({"a":1})") << ResponseType::Plain
            << QCborValue(QStringLiteral(R"({"a":1})"));
    }

    // Whatever the row, body must keep the raw bytes exactly as received; only data varies.
    void readsJsonWhenDeclared() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(ResponseType, responseType);
        QFETCH(QCborValue, data);
        server().answerWith(QStringLiteral("/typed"), 200, body, contentType);
        HttpClient client(HttpClientOptions{base(), {}, {}});
        RequestOptions options;
        options.responseType = responseType;
        const HttpResponse response = await(client.get(QStringLiteral("/typed"), options));
        QCOMPARE(response.data, data);
        QCOMPARE(response.body, body);
    }

    // The first call relies only on the client's default headers. The second overrides
    // Content-Type with a lower-case name and adds X-Extra. The third posts with no body at all.
    void postsBodiesAndHeaders() {
        HttpClient client(
            HttpClientOptions{base(), {{"Content-Type", "application/json"}, {"X-Client", "quorvel"}}, {}});
        await(client.post(QStringLiteral("/echo"), QCborMap{{QStringLiteral("zeta"), 1},
                                                            {QStringLiteral("alpha"), QStringLiteral("ä\"")},
                                                            {QStringLiteral("flag"), false}}));
        RequestOptions options;
        options.headers = {{"content-type", "text/plain"}, {"X-Extra", "1"}};
        await(client.post(QStringLiteral("/echo"), RequestBody::jsonText(QStringLiteral(R"({"b":2,"a":1})")),
                          options));
        await(client.post(QStringLiteral("/echo")));

        const auto requests = server().requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].body, QByteArray("{\"zeta\":1,\"alpha\":\"ä\\\"\",\"flag\":false}"));
        QCOMPARE(requests[0].header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(requests[0].header("X-Client"), QByteArray("quorvel"));
        QCOMPARE(requests[1].body, QByteArray(R"({"b":2,"a":1})"));
        // Header names match case-insensitively, so the per-request "content-type" replaces the
        // default instead of being sent beside it.
        QCOMPARE(requests[1].header("Content-Type"), QByteArray("text/plain")); // replaced, not doubled
        QCOMPARE(requests[1].header("X-Extra"), QByteArray("1"));
        // A post without a body sends an empty body, not an empty JSON document.
        QCOMPARE(requests[2].body, QByteArray());
    }

    // 304 is among the failures: any status outside the success range the client accepts raises
    // BadResponse, a redirect status included.
    void badStatusCarriesTheResponse_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("401 with a challenge") << 401;
        QTest::newRow("404") << 404;
        QTest::newRow("418") << 418;
        QTest::newRow("500") << 500;
        QTest::newRow("304") << 304;
    }

    // The request carries a query and a fragment so the test can check that neither leaks into the
    // error's path or text. The error must still expose the status, the method, the body and the
    // parsed response data. what() must match errorText, so both report the same message.
    void badStatusCarriesTheResponse() {
        QFETCH(int, status);
        server().answerWith(QStringLiteral("/fail"), status, R"({"message":"kaputt"})");
        HttpClient client(HttpClientOptions{base(), {}, {}});
        const HttpClientError error =
            expectClientError(client.get(QStringLiteral("/fail?signature=geheim#frag")));
        QCOMPARE(error.kind(), HttpClientError::Kind::BadResponse);
        QCOMPARE(error.statusCode(), std::optional<int>(status));
        QCOMPARE(error.method(), QByteArray("GET"));
        QCOMPARE(error.path(), QStringLiteral("/fail"));
        if (status != 304) { // a 304 carries no body by definition
            QCOMPARE(error.body(), QByteArray(R"({"message":"kaputt"})"));
            QCOMPARE(error.response()->data.toMap().value(QStringLiteral("message")).toString(),
                     QStringLiteral("kaputt"));
        }
        const QString text = errorText(error);
        QVERIFY2(text.contains(QString::number(status)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("/fail")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("geheim")) && !text.contains(QStringLiteral("frag")),
                 qPrintable(text));
        QCOMPARE(QString::fromUtf8(error.what()), text);
    }

    // A large body is read on a worker thread, and what its reader made comes
    // back in the call's result; so does the tree of a body read without one.
    void largeBodiesAreReadOffTheCallingThread() {
        // Builds a JSON array of 20000 objects {"id":0} to {"id":19999}; the total is 248891
        // bytes, well past the 128 KiB checked on the next line.
        QByteArray list = "[";
        for (int i = 0; i < 20000; ++i)
            list += (i ? ",{\"id\":" : "{\"id\":") + QByteArray::number(i) + '}';
        list += ']';
        QVERIFY(list.size() > 128 * 1024);
        server().answerWith(QStringLiteral("/large"), 200, list);
        HttpClient client(HttpClientOptions{base(), {}, {}});
        RequestOptions options;
        // The reader records the thread it runs on and the size it was given. The test expects its
        // return value in records and data left undefined, so a caller-supplied reader replaces
        // the built-in JSON tree.
        options.readBody = [](const QByteArray &body) -> std::any {
            return std::pair<QThread *, qsizetype>(QThread::currentThread(), body.size());
        };
        HttpResponse read = await(client.get(QStringLiteral("/large"), options));
        const auto *records = std::any_cast<std::pair<QThread *, qsizetype>>(&read.records);
        QVERIFY(records);
        QVERIFY(records->first != QThread::currentThread());
        QCOMPARE(records->second, list.size());
        QVERIFY(read.data.isUndefined());

        // Without readBody the same body comes back as a CBOR array of all 20000 maps, and records
        // stays empty.
        const HttpResponse tree = await(client.get(QStringLiteral("/large")));
        QCOMPARE(tree.data.toArray().size(), 20000);
        QCOMPARE(tree.data.toArray().last().toMap().value(u"id"_s).toInteger(), 19999);
        QVERIFY(!tree.records.has_value());
    }

    // The status is still kept on the error, so a caller can tell that a 200 with a broken body is
    // not a server failure.
    void malformedJsonIsAnError() {
        server().answerMalformed(QStringLiteral("/broken"));
        HttpClient client(HttpClientOptions{base(), {}, {}});
        const HttpClientError error = expectClientError(client.get(QStringLiteral("/broken")));
        QCOMPARE(error.kind(), HttpClientError::Kind::MalformedResponse);
        QCOMPARE(error.statusCode(), std::optional<int>(200));
    }

    // Against a raw loopback server, with the timeouts and limits scaled down
    // (connect 200 ms, idle 2 s, bodies 1 MiB): a late answer on a live
    // connection is no failure; silence after the request, a connection
    // closed under a write and bodies past the limit are, and a write is
    // never sent twice.
    void stallsAndLimits_data() {
        using Server = LoopbackServer;
        // kind is stored as an int so that -1 can stand for success, which no Kind value can
        // express.
        QTest::addColumn<Server::Script>("script");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("kind"); // -1: success
        QTest::addColumn<int>("requests");
        // The success marker that the requests column is checked against in every row.
        const int success = -1;
        const auto kind = [](HttpClientError::Kind k) {
            return int(k);
        };
        // Exactly maxBodyBytes from scaledOptions; the rows append one 'x' to go one byte over.
        const QByteArray mib(1 << 20, 'x');
        // Marks the answer as text/plain so that the rows of 'x' bytes are judged only by their
        // size, not parsed as JSON.
        const auto text = [](Server::Script script) {
            script.contentType = "text/plain";
            return script;
        };

        // As a backend that needs 11 s to store a POST against the 10 s connect timeout.
        QTest::newRow("answer after three connect timeouts")
            << Server::answer(200, R"({"id":"s1"})", 600) << QByteArray("POST") << success << 1;
        // The request is read but never answered, so the 2 s idle timeout ends the call; a count
        // of 1 shows the POST was not sent again.
        QTest::newRow("no answer at all") << Server::act(Server::Act::NoAnswer) << QByteArray("POST")
                                          << kind(HttpClientError::Kind::IdleTimeout) << 1;
        QTest::newRow("headers then silence")
            << Server::act(Server::Act::HeadersThenSilence) << QByteArray("GET")
            << kind(HttpClientError::Kind::IdleTimeout) << 1;
        // The Close rows for POST, PUT and DELETE all expect one request, meaning a write cut off
        // by the server is reported and not repeated.
        QTest::newRow("POST read, then closed") << Server::act(Server::Act::Close) << QByteArray("POST")
                                                << kind(HttpClientError::Kind::Connection) << 1;
        QTest::newRow("POST without body read, then closed")
            << Server::act(Server::Act::Close) << QByteArray("POST-EMPTY")
            << kind(HttpClientError::Kind::Connection) << 1;
        QTest::newRow("PUT read, then closed") << Server::act(Server::Act::Close) << QByteArray("PUT")
                                               << kind(HttpClientError::Kind::Connection) << 1;
        QTest::newRow("DELETE read, then closed") << Server::act(Server::Act::Close) << QByteArray("DELETE")
                                                  << kind(HttpClientError::Kind::Connection) << 1;
        // A read may go again: this row shows the server does see a second send.
        QTest::newRow("GET read, then closed: sent again")
            << Server::act(Server::Act::Close) << QByteArray("GET") << kind(HttpClientError::Kind::Connection)
            << 2;
        QTest::newRow("body of exactly the limit")
            << text(Server::answer(200, mib)) << QByteArray("GET") << success << 1;
        QTest::newRow("declared body past the limit")
            << text(Server::answer(200, mib + 'x')) << QByteArray("GET")
            << kind(HttpClientError::Kind::ResponseTooLarge) << 1;
        // Without Content-Length the client cannot refuse in advance; it must count bytes as they
        // arrive.
        Server::Script undeclared = text(Server::answer(200, mib + 'x'));
        undeclared.declareLength = false;
        QTest::newRow("undeclared body past the limit")
            << undeclared << QByteArray("GET") << kind(HttpClientError::Kind::ResponseTooLarge) << 1;
        // A failed status does not exempt the body from the limit, so a large error body is
        // refused too.
        Server::Script failedAndLarge = text(Server::answer(500, mib + 'x'));
        QTest::newRow("error body past the limit")
            << failedAndLarge << QByteArray("POST") << kind(HttpClientError::Kind::ResponseTooLarge) << 1;
        QTest::newRow("endless chunked body") << Server::act(Server::Act::Endless) << QByteArray("GET")
                                              << kind(HttpClientError::Kind::ResponseTooLarge) << 1;
        // The server declares a Content-Length and then sends fewer bytes, which must surface as
        // Incomplete, not as a short success.
        Server::Script cut = Server::act(Server::Act::CutShort);
        cut.body = R"({"id":"s1","note":"abgeschnitten"})";
        QTest::newRow("success cut off before its declared length")
            << cut << QByteArray("GET") << kind(HttpClientError::Kind::Incomplete) << 1;
    }

    // Each row gets its own LoopbackServer, so its connection and request counts cover only this
    // call. The method column picks the call. The PUT goes to an absolute URL with a 40000-byte
    // body, and "DELETE" is built through makeRequest and send because it has no shortcut method
    // here.
    void stallsAndLimits() {
        QFETCH(LoopbackServer::Script, script);
        QFETCH(QByteArray, method);
        QFETCH(int, kind);
        QFETCH(int, requests);
        LoopbackServer server;
        QVERIFY(server.listen() != 0);
        server.setScript(script);
        HttpClient client(scaledOptions(server.baseUrl()));
        QCoro::Task<HttpResponse> call;
        if (method == "GET")
            call = client.get(QStringLiteral("/x"));
        else if (method == "POST")
            call = client.post(QStringLiteral("/services"),
                               QCborMap{{QStringLiteral("taskId"), QStringLiteral("A-1")}});
        else if (method == "POST-EMPTY")
            call = client.post(QStringLiteral("/company/sub/approve"));
        else if (method == "PUT")
            call = client.put(server.baseUrl() + QStringLiteral("/storage/k"), QByteArray(40000, 'p'));
        else
            call = client.send(client.makeRequest(method, QStringLiteral("/x"), {}));

        // A negative kind means the row expects success; the body must then match the scripted
        // bytes exactly.
        if (kind < 0) {
            const HttpResponse response = await(std::move(call));
            QCOMPARE(response.statusCode, 200);
            QCOMPARE(response.body, script.body);
        } else {
            const HttpClientError error = expectClientError(std::move(call));
            QCOMPARE(int(error.kind()), kind);
            if (error.kind() == HttpClientError::Kind::ResponseTooLarge) {
                QVERIFY(error.body().isEmpty()); // what was read is gone
                QVERIFY2(errorText(error).startsWith(QStringLiteral("Antwort zu groß")),
                         qPrintable(errorText(error)));
            }
            // For IdleTimeout the message must say the server stopped answering, not merely report
            // a generic failure.
            if (error.kind() == HttpClientError::Kind::IdleTimeout)
                QVERIFY2(errorText(error).startsWith(
                             QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht")),
                         qPrintable(errorText(error)));
            if (error.kind() == HttpClientError::Kind::Incomplete) {
                QCOMPARE(error.statusCode(), std::optional<int>(200));
                QVERIFY2(errorText(error).startsWith(QStringLiteral("Unvollständige Antwort")),
                         qPrintable(errorText(error)));
            }
        }
        // The request count checks that retries happen only where the row allows them: 2 for the
        // closed GET, 1 everywhere else.
        QCOMPARE(server.requests().size(), requests);
        // An endless body never stops on its own, so the test checks that the client hung up: one
        // closed connection and under 64 MiB sent, far below what an unlimited read would consume.
        if (script.act == LoopbackServer::Act::Endless) {
            // The client hung up soon after the limit: the server could hand
            // over little more than its socket buffers hold.
            QTRY_COMPARE(server.closedConnections(), 1);
            QVERIFY2(server.endlessBytes() < 64 * (1 << 20),
                     qPrintable(QString::number(server.endlessBytes())));
        }
    }

    // An answer that trickles in a byte at a time never meets the idle
    // timeout; the total timeout ends it, unless the call moves a file.
    void totalTimeoutEndsATricklingAnswerButNoTransfer_data() {
        // ended says whether the row expects the call to fail with TotalTimeout; the download and
        // upload rows expect the call to finish despite the total timeout.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("ended");
        QTest::newRow("JSON read") << QByteArray("GET") << true;
        QTest::newRow("JSON write") << QByteArray("POST") << true;
        QTest::newRow("download") << QByteArray("DOWNLOAD") << false;
        QTest::newRow("upload") << QByteArray("PUT") << false;
    }

    // With 11 bytes at one every 100 ms, the answer takes about 1.1 s. Each gap stays under the
    // 1000 ms idle timeout but the whole exceeds the 400 ms total timeout. For the download the
    // test reads the target file; for the PUT it compares the response body.
    void totalTimeoutEndsATricklingAnswerButNoTransfer() {
        QFETCH(QByteArray, method);
        QFETCH(bool, ended);
        LoopbackServer server;
        QVERIFY(server.listen() != 0);
        LoopbackServer::Script script = LoopbackServer::act(LoopbackServer::Act::Trickle);
        script.body = R"({"ok":true})"; // 11 bytes, one each 100 ms
        script.delayMs = 100;
        server.setScript(script);
        HttpClientOptions options = scaledOptions(server.baseUrl());
        // Raised well above the 100 ms gaps so that only the total timeout can end a reading call.
        options.idleTimeout = std::chrono::milliseconds(1000);
        options.totalTimeout = std::chrono::milliseconds(400);
        HttpClient client(options);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("datei.pdf"));
        QCoro::Task<HttpResponse> call;
        if (method == "GET")
            call = client.get(QStringLiteral("/dashboard"));
        else if (method == "POST")
            call = client.post(QStringLiteral("/services"), QCborMap{{u"taskId"_s, u"A-1"_s}});
        else if (method == "PUT")
            call = client.put(server.baseUrl() + u"/storage/k"_s, QByteArray(100, 'p'));
        else
            call = client.download(server.baseUrl() + u"/p.pdf"_s, target);
        if (ended) {
            const HttpClientError error = expectClientError(std::move(call));
            QCOMPARE(error.kind(), HttpClientError::Kind::TotalTimeout);
            QVERIFY2(errorText(error).startsWith(QStringLiteral("Zeitüberschreitung")),
                     qPrintable(errorText(error)));
        } else {
            const HttpResponse response = await(std::move(call));
            QCOMPARE(response.statusCode, 200);
            QCOMPARE(method == "PUT" ? response.body : readFile(target), script.body);
        }
    }

    // The connect timeout ends a connection that never opens: here the TLS
    // handshake that the server never answers.
    void connectTimeoutWhileTheConnectionOpens() {
        // The server accepts the TCP connection but stays mute. Switching the URL to https makes
        // the client start a TLS handshake that never completes, so the 200 ms connect timeout
        // must fire. The 20 s idle timeout is set high so it cannot end the call first. One
        // connection and no parsed request show that TCP connected and the handshake stalled.
        LoopbackServer server;
        QVERIFY(server.listen() != 0);
        server.setScript(LoopbackServer::act(LoopbackServer::Act::Mute));
        HttpClientOptions options = scaledOptions(QString(server.baseUrl()).replace(u"http:"_s, u"https:"_s));
        options.idleTimeout = std::chrono::seconds(20);
        HttpClient client(options);
        const HttpClientError error = expectClientError(client.get(QStringLiteral("/auth/me")));
        QCOMPARE(error.kind(), HttpClientError::Kind::ConnectTimeout);
        QCOMPARE(server.connections(), 1);
        QVERIFY(server.requests().isEmpty());
    }

    // 256 << 10 is 262144 bytes: above the 1024-byte maxBodyBytes set in the test, but below the
    // 1048576-byte maxDownloadBytes. (1 << 20) + 1 is 1048577 bytes, one byte past the download
    // limit.
    void downloadHasALimitOfItsOwn_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fits");
        QTest::newRow("past the in-memory limit, within its own") << (256 << 10) << true;
        QTest::newRow("past its own limit") << (1 << 20) + 1 << false;
    }

    // The base is empty because the download uses an absolute URL. The target already holds "alt":
    // a download that fits replaces it, and one over the limit must leave it untouched. The final
    // directory listing checks that no partial or temporary file is left behind.
    void downloadHasALimitOfItsOwn() {
        QFETCH(int, size);
        QFETCH(bool, fits);
        LoopbackServer server;
        QVERIFY(server.listen() != 0);
        Script script = LoopbackServer::answer(200, QByteArray(size, 'd'));
        script.contentType = "application/pdf";
        script.declareLength = false; // only reading it finds the size
        server.setScript(script);
        HttpClientOptions options = scaledOptions(QString());
        options.maxBodyBytes = 1024;
        options.maxDownloadBytes = 1 << 20;
        HttpClient client(options);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("abrechnung.pdf"));
        QVERIFY(writeFile(target, "alt"));
        QCoro::Task<HttpResponse> call = client.download(server.baseUrl() + QStringLiteral("/p.pdf"), target);
        if (fits) {
            await(std::move(call));
            QCOMPARE(readFile(target).size(), size);
        } else {
            QCOMPARE(expectClientError(std::move(call)).kind(), HttpClientError::Kind::ResponseTooLarge);
            QCOMPARE(readFile(target), QByteArray("alt"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("abrechnung.pdf")});
    }

    // Redirects go to another host only with a rule, and only where it allows.
    void redirects_data() {
        // followed is true only in the row where a rule exists and allows the target.
        QTest::addColumn<bool>("withRule");
        QTest::addColumn<bool>("ruleAllows");
        QTest::addColumn<bool>("followed");
        QTest::newRow("same-origin client") << false << false << false;
        QTest::newRow("rule allows the target") << true << true << true;
        QTest::newRow("rule refuses the target") << true << false << false;
    }

    void redirects() {
        QFETCH(bool, withRule);
        QFETCH(bool, ruleAllows);
        QFETCH(bool, followed);
        server().answerWith(QStringLiteral("/target"), 200, R"({"ok":true})");
        // The redirector on another loopback address: another host than the server's.
        const QString target = base() + u"/target"_s;
        LoopbackServer redirector(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(redirector.listen() != 0);
        redirector.setScript(LoopbackServer::redirect(302, target));
        HttpClientOptions options;
        QList<QUrl> asked;
        if (withRule) {
            // Captures asked by reference; this is valid because client is destroyed at the end of
            // this function, along with its copy of the rule.
            options.redirectRule = [&asked, ruleAllows](const QUrl &url) {
                asked.append(url);
                return ruleAllows;
            };
        }
        HttpClient client(options);
        QCoro::Task<HttpResponse> call = client.get(redirector.baseUrl() + u"/start?sig=1"_s);
        if (followed) {
            QCOMPARE(await(std::move(call)).data.toMap().value(u"ok"_s).toBool(), true);
            QCOMPARE(server().requestsTo(QStringLiteral("/target")).size(), 1);
        } else {
            const HttpClientError error = expectClientError(std::move(call));
            QVERIFY(server().requests().isEmpty());
            if (withRule) {
                QCOMPARE(error.kind(), HttpClientError::Kind::RefusedUrl);
            } else {
                // Says why, not only the redirect's status.
                QCOMPARE(error.kind(), HttpClientError::Kind::RefusedRedirect);
                QCOMPARE(error.statusCode(), std::optional<int>(302));
                QVERIFY2(errorText(error).startsWith(
                             QStringLiteral("Weiterleitung abgelehnt: Weiterleitungen "
                                            "zu einem anderen Server werden nicht befolgt")),
                         qPrintable(errorText(error)));
            }
        }
        // Checks that the rule saw exactly the redirect's target URL once, and that it was never
        // consulted without a rule.
        QCOMPARE(asked, withRule ? QList<QUrl>{QUrl(target)} : QList<QUrl>{});
    }

    // The /held request stays unanswered until released. The release is queued, so it runs after
    // the requestReceived handler returns rather than inside the signal. The expected Connection
    // error shows the client treats a connection that ends without an answer as a connection
    // failure.
    void closedWithoutAnswerIsAConnectionError() {
        server().holdRequests(QStringLiteral("/held"));
        connect(&server(), &DevServer::requestReceived, &server(), [this]() {
            QMetaObject::invokeMethod(
                &server(), [this]() { server().releaseHeldRequests(); }, Qt::QueuedConnection);
        });
        HttpClient client(HttpClientOptions{base(), {}, {}});
        const HttpClientError error = expectClientError(client.get(QStringLiteral("/held")));
        QCOMPARE(error.kind(), HttpClientError::Kind::Connection);
    }

    // Binding and then closing a listener gives a local port that is known to be free, so
    // connecting to it is refused. No response object is attached because nothing was received.
    void refusedConnection() {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        HttpClient client(HttpClientOptions{QStringLiteral("http://127.0.0.1:%1").arg(closedPort), {}, {}});
        const HttpClientError error = expectClientError(client.get(QStringLiteral("/x")));
        QCOMPARE(error.kind(), HttpClientError::Kind::Connection);
        QVERIFY(!error.response());
    }

    // The server presents the test certificate from QUORVEL_TLS_DIR, which the client does not
    // trust. The call must fail with BadCertificate before any request reaches the server. The
    // LogCapture is created before the client, so messages logged during the call land in the
    // quorvel.http category.
    void certificateErrorsAreNeverIgnored() {
        QFile certificateFile(QStringLiteral(QUORVEL_TLS_DIR "/test_cert.pem"));
        QFile keyFile(QStringLiteral(QUORVEL_TLS_DIR "/test_key.pem"));
        QVERIFY(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        DevServer tlsServer;
        tlsServer.useTls(QSslCertificate(certificateFile.readAll()), QSslKey(keyFile.readAll(), QSsl::Rsa));
        QVERIFY(tlsServer.listen() != 0);
        QVERIFY(tlsServer.baseUrl().startsWith(QStringLiteral("https://")));

        quorvel::test::LogCapture log;
        HttpClient client(HttpClientOptions{tlsServer.baseUrl(), {}, {}});
        const HttpClientError error = expectClientError(client.get(QStringLiteral("/auth/me")));
        QCOMPARE(error.kind(), HttpClientError::Kind::BadCertificate);
        QVERIFY(tlsServer.requests().isEmpty());
        QVERIFY(!log.messages(QStringLiteral("quorvel.http")).isEmpty());
    }

    // All three calls are started before any is awaited, so the client has three requests in
    // flight at once. The strict start/end pairs in call order show that the queued interceptor
    // runs one request step at a time, in order. Every request that reached the server carries the
    // header added by the step.
    void requestStepsRunOneAtATime() {
        HttpClient client(HttpClientOptions{base(), {}, {}});
        client.addInterceptor(std::make_shared<QueuedInterceptor>(&slowRequestStep, nullptr));
        QCoro::Task<HttpResponse> a = client.get(QStringLiteral("/echo"), named("A"));
        QCoro::Task<HttpResponse> b = client.get(QStringLiteral("/echo"), named("B"));
        QCoro::Task<HttpResponse> c = client.get(QStringLiteral("/echo"), named("C"));
        await(std::move(a));
        await(std::move(b));
        await(std::move(c));
        QCOMPARE(g_steps,
                 (QStringList{QStringLiteral("start A"), QStringLiteral("end A"), QStringLiteral("start B"),
                              QStringLiteral("end B"), QStringLiteral("start C"), QStringLiteral("end C")}));
        for (const auto &request : server().requests())
            QCOMPARE(request.header("X-Passed"), QByteArray("yes"));
    }

    // Three 500 answers reach the error step. Each "error start" must be followed directly by its
    // own "error end", which proves that error steps do not overlap. The order of the paths is not
    // checked. The callers still receive the 500 errors, so the step only observes them.
    void errorStepsRunOneAtATimeAndPassTheErrorOn() {
        for (const char *path : {"/f1", "/f2", "/f3"})
            server().answerWith(QString::fromLatin1(path), 500);
        HttpClient client(HttpClientOptions{base(), {}, {}});
        client.addInterceptor(std::make_shared<QueuedInterceptor>(nullptr, &slowErrorStep));
        QCoro::Task<HttpResponse> a = client.get(QStringLiteral("/f1"));
        QCoro::Task<HttpResponse> b = client.get(QStringLiteral("/f2"));
        QCoro::Task<HttpResponse> c = client.get(QStringLiteral("/f3"));
        QCOMPARE(expectClientError(std::move(a)).statusCode(), std::optional<int>(500));
        QCOMPARE(expectClientError(std::move(b)).statusCode(), std::optional<int>(500));
        QCOMPARE(expectClientError(std::move(c)).statusCode(), std::optional<int>(500));
        QCOMPARE(g_steps.size(), 6);
        // Steps by two: index i holds a start entry and i + 1 must be the matching end for the
        // same path.
        for (qsizetype i = 0; i < g_steps.size(); i += 2) {
            QVERIFY2(g_steps[i].startsWith(QStringLiteral("error start ")), qPrintable(g_steps.join(u'|')));
            QCOMPARE(g_steps[i + 1],
                     QString(g_steps[i]).replace(QStringLiteral("start"), QStringLiteral("end")));
        }
    }

    // The step's PlainError reaches the caller as is, not wrapped as an HttpClientError. Nothing
    // is sent, and the error step is not called. Once the interceptors are cleared, the same
    // client sends normally again.
    void failingRequestStepFailsTheCallDirectly() {
        HttpClient client(HttpClientOptions{base(), {}, {}});
        client.addInterceptor(std::make_shared<QueuedInterceptor>(&refusingRequestStep, &countingErrorStep));
        QVERIFY_THROWS_EXCEPTION(PlainError, await(client.get(QStringLiteral("/echo"))));
        QVERIFY(server().requests().isEmpty());
        QVERIFY(g_steps.isEmpty()); // the error step is for the client's own errors

        client.clearInterceptors();
        QCOMPARE(client.interceptorCount(), 0);
        QCOMPARE(await(client.get(QStringLiteral("/echo"))).statusCode, 200);
    }

    // sizeof raw - 1 keeps the embedded NUL bytes and drops only the terminating NUL; building the
    // array from the pointer alone would stop at the first \x00.
    void putSendsRawBytes() {
        HttpClient client;
        RequestOptions options;
        options.headers = {{"Content-Type", "application/pdf"}};
        static const char raw[] = "%PDF-1.4\n\x00\x01\xff binary";
        const QByteArray pdf(raw, sizeof raw - 1);
        // The presigned URL is absolute, so a default client with no base can send it, and the
        // server stores the bytes under the key with the given Content-Type.
        await(client.put(server().presignedUploadUrl(QStringLiteral("payslip-7.pdf")), pdf, options));
        const auto stored = server().object(QStringLiteral("payslip-7.pdf"));
        QVERIFY(stored);
        QCOMPARE(stored->bytes, pdf);
        QCOMPARE(stored->contentType, QByteArray("application/pdf"));
    }

    // The target starts with owner read/write plus group and other read. After a 300000-byte
    // download, the test expects the content replaced, the permissions narrowed to the owner, and
    // no extra file left in the directory.
    void downloadReplacesTheFileOwnerOnly() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("abrechnung.pdf"));
        QVERIFY(writeFile(target, "alt"));
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));

        const QByteArray content(300000, 'x'); // several chunks
        server().storeObject(QStringLiteral("doc"), content, "application/pdf");
        HttpClient client;
        await(client.download(server().presignedDownloadUrl(QStringLiteral("doc")), target));
        QCOMPARE(readFile(target), content);
        QVERIFY(ownerOnly(target));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("abrechnung.pdf")});
    }

    // An empty key selects the row that builds a storage URL by hand with a wrong signature.
    void failedDownloadLeavesTheFileAlone_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("missing object (404)") << QStringLiteral("nothing-here");
        QTest::newRow("bad signature (403)") << QString();
    }

    void failedDownloadLeavesTheFileAlone() {
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("beleg.pdf"));
        QVERIFY(writeFile(target, "alt"));
        // The 403 row reaches the storage path with a made-up signature, while the 404 row signs a
        // key that was never stored.
        const QString url = key.isEmpty()
                                ? base() + QStringLiteral("/storage/doc?expires=9999999999&signature=falsch")
                                : server().presignedDownloadUrl(key);
        HttpClient client;
        const HttpClientError error = expectClientError(client.download(url, target));
        // Either status is accepted, so one check covers both rows.
        QVERIFY(error.statusCode() == 404 || error.statusCode() == 403);
        // The error text must not echo the URL's query, not even the parameter name.
        QVERIFY(!errorText(error).contains(QStringLiteral("signature")));
        QCOMPARE(readFile(target), QByteArray("alt"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("beleg.pdf")});
    }

    // Writing the download over a directory must fail with FileError, not with an HttpClientError,
    // so callers can tell local failures from network ones.
    void downloadIntoAnUnwritablePlaceIsAFileError() {
        QTemporaryDir dir;
        server().storeObject(QStringLiteral("doc"), "inhalt", "application/pdf");
        HttpClient client;
        // The target is a directory.
        QVERIFY_THROWS_EXCEPTION(
            FileError,
            await(client.download(server().presignedDownloadUrl(QStringLiteral("doc")), dir.path())));
    }
};

// A GUI-less application still runs an event loop, which the sockets, timers and coroutine awaits
// need. The moc include is required because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
