#pragma once

#include "devserver/dev_data.h"
#include "devserver/dev_http.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QSslCertificate;
class QSslKey;
class QTcpSocket;

namespace quorvel::devserver {

class HttpFront;

struct StoredObject {
    QByteArray bytes;
    QByteArray contentType;
};

// The development backend: the REST API on seed data, on loopback only.
// Tests create it in-process and listen on port 0; the demo runs
// quorvel-devserver. Each area of the API registers its routes from its
// own file (routes.h).
class DevServer : public QObject {
    Q_OBJECT
public:
    explicit DevServer(QObject *parent = nullptr); // seed data and every route
    ~DevServer() override;

    // On 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    // As if the server were gone: closes the listening socket and every open
    // connection, so new connections are refused. resumeListening() listens
    // again on the same port (true on success).
    void stopListening();
    bool resumeListening();
    bool isListening() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>", no trailing slash
    // Serves HTTPS with this certificate from the next listen() on (for TLS tests).
    void useTls(const QSslCertificate &certificate, const QSslKey &key);

    DevData &data() { return m_data; }

    // Adds a route; the first route whose method and pattern match answers.
    void route(const QByteArray &method, const QString &pattern, DevHandler handler);

    // The signed-in account of a request (bearer token), or null.
    DevAccount *signedInAccount(const DevRequest &request);

    // --- Faults for tests, by exact path (without query), any method ---
    // Every request to the path gets this status and body.
    void answerWith(const QString &path, int status, QByteArray body = {},
                    QByteArray contentType = QByteArrayLiteral("application/json"));
    // Status 200, declared JSON, a body that is no JSON.
    void answerMalformed(const QString &path);
    // Never answers; the connection stays open until released or closed by the client.
    void holdRequests(const QString &path);
    void clearFaults();
    int heldRequestCount() const;
    void releaseHeldRequests(); // closes their connections

    // --- Log of received requests ---
    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

    // --- Pre-signed transfers on this server (PUT and GET /storage/<key>) ---
    QString presignedUploadUrl(const QString &key) const;
    QString presignedDownloadUrl(const QString &key) const;
    void storeObject(const QString &key, QByteArray bytes, QByteArray contentType);
    std::optional<StoredObject> object(const QString &key) const;
    // True when the request carries a valid, unexpired signature for its method and key.
    bool verifySignature(const DevRequest &request, const QString &key) const;

    // Called by the sign-in: the code that a real backend would mail.
    void mailPin(const QString &email, const QString &pin);

Q_SIGNALS:
    void pinMailed(const QString &email, const QString &pin);
    void requestReceived(const quorvel::devserver::RecordedRequest &request);

private:
    friend class HttpFront;
    struct Route {
        QByteArray method;
        RoutePattern pattern;
        DevHandler handler;
    };
    struct Fault {
        enum class Kind { Status, Malformed, Hold } kind;
        DevResponse response;
    };

    // Returns none when the request is held.
    std::optional<DevResponse> dispatch(DevRequest &request, const QStringList &segments, QTcpSocket *socket);
    QString signature(const QByteArray &method, const QString &key, qint64 expires) const;
    QString presignedUrl(const QByteArray &method, const QString &key) const;

    std::unique_ptr<HttpFront> m_front;
    quint16 m_port = 0;
    bool m_tls = false;
    DevData m_data;
    QList<Route> m_routes;
    QHash<QString, Fault> m_faults;
    QList<QPointer<QTcpSocket>> m_held;
    QList<RecordedRequest> m_requests;
    QHash<QString, StoredObject> m_objects;
    QByteArray m_signingKey;
};

} // namespace quorvel::devserver
