/*
 * Runs the development backend over HTTP. HttpFront takes every raw request from Qt's HTTP server,
 * turns it into a DevRequest and passes it to DevServer::dispatch. dispatch logs the request,
 * applies any test fault set for the exact path, then tries the routes in order and falls back to
 * 405 or 404. The faults, held sockets, request log, stored objects and signing key all live on
 * DevServer and persist between requests until tests clear them. Pre-signed storage URLs carry an
 * HMAC made with a key set at construction, so a URL verifies only on the instance that made it.
 */
#include "devserver/dev_server.h"

#include "devserver/routes.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMessageAuthenticationCode>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace quorvel::devserver {

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    // Maps the Qt method enum to the upper-case names that route() compares byte for byte. Any
    // unlisted method becomes "UNKNOWN", which matches no route and so ends in 405 or 404.
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

void writeResponse(QHttpServerResponder &responder, const DevResponse &response) {
    responder.writeStatusLine(QHttpServerResponder::StatusCode(response.status));
    if (!response.contentType.isEmpty())
        responder.writeHeader(QByteArrayLiteral("Content-Type"), response.contentType);
    // Content-Length is always written, even 0 for empty(), so a kept-alive connection knows where
    // the body ends.
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(response.body.size()));
    for (const auto &header : response.headers)
        responder.writeHeader(header.first, header.second);
    responder.writeBody(response.body);
}

} // namespace

// QHttpServer's own router cannot hold a request unanswered or answer every
// path with a fault, so the server takes every request itself.
class HttpFront final : public QAbstractHttpServer {
public:
    explicit HttpFront(DevServer *owner)
        : m_owner(owner) {}

protected:
    // Always returns true, so the base class never falls back to missingHandler.
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override {
        const QUrl url = request.url();
        DevRequest devRequest;
        devRequest.method = methodName(request.method());
        // Faults and the request log key on the decoded path. Routing uses segments taken from the
        // encoded path, so a %2F inside a storage key is not treated as a separator.
        devRequest.path = url.path(QUrl::FullyDecoded);
        devRequest.query = QUrlQuery(url);
        for (const auto &header : request.headers())
            devRequest.headers.append({header.first, header.second});
        devRequest.body = request.body();
        const QStringList segments = pathSegments(url.path(QUrl::FullyEncoded).toLatin1());
        const std::optional<DevResponse> response = m_owner->dispatch(devRequest, segments, socket);
        // A held request gets no responder, so nothing is written and the socket stays open.
        // dispatch has already stored that socket for a later release.
        if (!response)
            return true; // held: no answer at all
        QHttpServerResponder responder = makeResponder(request, socket);
        writeResponse(responder, *response);
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    DevServer *m_owner;
};

// The signing key is set once here, for the life of the instance. The routes are registered before
// any call to route() from outside, so those later routes are tried after the built-in ones.
DevServer::DevServer(QObject *parent)
    : QObject(parent)
    , m_front(std::make_unique<HttpFront>(this))
    , m_signingKey(randomToken().toLatin1()) {
    registerAllRoutes(*this);
}

DevServer::~DevServer() {
    // Disconnects the held sockets while m_front and its connections still exist.
    releaseHeldRequests();
}

quint16 DevServer::listen(quint16 port) {
    // Stores the port actually bound, so port 0 becomes the one the system picked. 0 means the
    // listen failed. resumeListening and baseUrl reuse this value.
    m_port = m_front->listen(QHostAddress::LocalHost, port);
    return m_port;
}

void DevServer::stopListening() {
    // Held sockets are released first, then the listeners are closed, then the remaining sockets
    // are aborted.
    releaseHeldRequests();
    for (QTcpServer *listener : m_front->servers())
        listener->close();
    // Kept-alive connections would still carry requests.
    QList<QPointer<QTcpSocket>> open;
    for (QTcpSocket *socket : m_front->findChildren<QTcpSocket *>())
        open.append(socket);
    for (const QPointer<QTcpSocket> &socket : open) {
        if (socket)
            socket->abort();
    }
}

bool DevServer::resumeListening() {
    const QList<QTcpServer *> listeners = m_front->servers();
    // Needs an earlier successful listen(): with no recorded port or no listener objects there is
    // nothing to reopen.
    if (m_port == 0 || listeners.isEmpty())
        return false;
    return std::all_of(listeners.begin(), listeners.end(), [this](QTcpServer *listener) {
        // A listener that is still open counts as success. all_of stops at the first listener that
        // fails to bind the port again.
        return listener->isListening() || listener->listen(QHostAddress::LocalHost, m_port);
    });
}

bool DevServer::isListening() const {
    const QList<QTcpServer *> listeners = m_front->servers();
    return std::any_of(listeners.begin(), listeners.end(),
                       [](const QTcpServer *listener) { return listener->isListening(); });
}

QString DevServer::baseUrl() const {
    return (m_tls ? QStringLiteral("https") : QStringLiteral("http")) +
           QStringLiteral("://127.0.0.1:%1").arg(m_port);
}

void DevServer::useTls(const QSslCertificate &certificate, const QSslKey &key) {
    m_front->sslSetup(certificate, key);
    // Set at once, so baseUrl reports https even before the next listen.
    m_tls = true;
}

void DevServer::route(const QByteArray &method, const QString &pattern, DevHandler handler) {
    // Appended, so routes are tried in registration order, and an earlier matching pattern with
    // the same method shadows a later one.
    m_routes.append(Route{method, RoutePattern(pattern), std::move(handler)});
}

DevAccount *DevServer::signedInAccount(const DevRequest &request) {
    const QString token = request.bearerToken();
    if (token.isEmpty())
        return nullptr;
    return m_data.accountForAccessToken(token);
}

void DevServer::answerWith(const QString &path, int status, QByteArray body, QByteArray contentType) {
    // insert replaces any earlier fault for the same path, whatever its kind. The key is the exact
    // decoded path, so "/auth/me" and "/auth/me/" are different.
    m_faults.insert(
        path, Fault{Fault::Kind::Status, DevResponse{status, std::move(contentType), std::move(body), {}}});
}

void DevServer::answerMalformed(const QString &path) {
    m_faults.insert(
        path, Fault{Fault::Kind::Malformed, DevResponse::jsonText(QByteArrayLiteral("{\"token\": \"abc"))});
}

void DevServer::holdRequests(const QString &path) {
    // A hold carries an empty response, which dispatch never reads.
    m_faults.insert(path, Fault{Fault::Kind::Hold, {}});
}

void DevServer::clearFaults() {
    // Removes only the faults: connections already held stay open until releaseHeldRequests.
    m_faults.clear();
}

int DevServer::heldRequestCount() const {
    int count = 0;
    for (const QPointer<QTcpSocket> &socket : m_held) {
        // Counts only sockets that are still connected, so a held request the client abandoned
        // drops out of the count while it stays in m_held.
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++count;
    }
    return count;
}

void DevServer::releaseHeldRequests() {
    // m_held is emptied before any disconnect runs, so a hold added during the loop lands in a
    // fresh list.
    const QList<QPointer<QTcpSocket>> held = std::exchange(m_held, {});
    for (const QPointer<QTcpSocket> &socket : held) {
        if (socket)
            socket->disconnectFromHost();
    }
}

QList<RecordedRequest> DevServer::requestsTo(const QString &path) const {
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        // Compares the exact decoded path; the query is ignored.
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

std::optional<DevResponse> DevServer::dispatch(DevRequest &request, const QStringList &segments,
                                               QTcpSocket *socket) {
    // Recorded and signalled before faults or routing, so held, faulted and unmatched requests all
    // appear in the log.
    const RecordedRequest recorded{request.method, request.path, request.query.toString(QUrl::FullyEncoded),
                                   request.headers, request.body};
    m_requests.append(recorded);
    Q_EMIT requestReceived(recorded);

    // Faults are checked before any route and apply to every method.
    const auto fault = m_faults.constFind(request.path);
    if (fault != m_faults.constEnd()) {
        if (fault->kind == Fault::Kind::Hold) {
            // A QPointer, so a socket the client closes becomes null rather than dangling.
            m_held.append(QPointer<QTcpSocket>(socket));
            return std::nullopt;
        }
        return fault->response;
    }

    bool pathKnown = false;
    // A pattern match under another method only marks the path as known. If GET /x is registered
    // and POST /x arrives, the result is 405; a path no pattern matches gives 404.
    for (const Route &route : std::as_const(m_routes)) {
        const std::optional<QStringList> args = route.pattern.match(segments);
        if (!args)
            continue;
        pathKnown = true;
        if (route.method != request.method)
            continue;
        // Written into the caller's request just before the handler reads it.
        request.args = *args;
        try {
            return route.handler(request);
        } catch (const std::exception &error) {
            // An exception thrown by a handler becomes a 500 whose message is what() of that
            // exception.
            return DevResponse::error(500, QString::fromUtf8(error.what()));
        }
    }
    if (pathKnown)
        return DevResponse::error(405, QStringLiteral("Method Not Allowed"));
    return DevResponse::error(404, QStringLiteral("Not Found"));
}

QString DevServer::signature(const QByteArray &method, const QString &key, qint64 expires) const {
    // Joins method, key and expiry with newlines, so a PUT signature fails for GET on the same
    // key, and a changed expiry needs a new signature.
    const QByteArray message = method + '\n' + key.toUtf8() + '\n' + QByteArray::number(expires);
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message, m_signingKey, QCryptographicHash::Sha256).toHex());
}

QString DevServer::presignedUrl(const QByteArray &method, const QString &key) const {
    // Expires one hour from now, counted in seconds since the epoch.
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + 3600;
    // The whole key is percent-encoded, so a '/' in it becomes %2F and stays one path segment
    // after pathSegments decodes it.
    return baseUrl() + QStringLiteral("/storage/") + QString::fromLatin1(QUrl::toPercentEncoding(key)) +
           QStringLiteral("?expires=%1&signature=%2").arg(expires).arg(signature(method, key, expires));
}

QString DevServer::presignedUploadUrl(const QString &key) const {
    return presignedUrl("PUT", key);
}

QString DevServer::presignedDownloadUrl(const QString &key) const {
    return presignedUrl("GET", key);
}

bool DevServer::verifySignature(const DevRequest &request, const QString &key) const {
    bool ok = false;
    // A missing or non-numeric expiry fails toLongLong, and an expiry already in the past is
    // rejected as well.
    const qint64 expires = request.query.queryItemValue(QStringLiteral("expires")).toLongLong(&ok);
    if (!ok || expires < QDateTime::currentSecsSinceEpoch())
        return false;
    // Compares the hex text exactly, as produced by toHex, so the case of the letters matters.
    return request.query.queryItemValue(QStringLiteral("signature")) ==
           signature(request.method, key, expires);
}

void DevServer::storeObject(const QString &key, QByteArray bytes, QByteArray contentType) {
    // insert overwrites any object already stored under the same key.
    m_objects.insert(key, StoredObject{std::move(bytes), std::move(contentType)});
}

std::optional<StoredObject> DevServer::object(const QString &key) const {
    const auto it = m_objects.constFind(key);
    if (it == m_objects.constEnd())
        return std::nullopt;
    return *it;
}

void DevServer::mailPin(const QString &email, const QString &pin) {
    // Only emits pinMailed; no mail is sent.
    Q_EMIT pinMailed(email, pin);
}

} // namespace quorvel::devserver
