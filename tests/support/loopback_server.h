#pragma once

// Test-only: a raw HTTP/1.1 server on a loopback address whose behaviour is
// scripted, for what a well-behaved backend never does: answer late, stall
// after the headers, close under a request, send too much or for ever, or
// accept a connection and say nothing (a TLS handshake that never ends).

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>
#include <utility>

namespace quorvel::test {

class LoopbackServer : public QObject {
    Q_OBJECT
public:
    enum class Act {
        Answer,             // the head and body, after `delayMs`
        HeadersThenSilence, // the head only, then nothing
        NoAnswer,           // reads the request, sends nothing
        Close,              // reads the request, then closes the connection
        Endless,            // the head, then chunks of a chunked body for ever
        Mute,               // accepts the connection and never reads or writes
        Trickle,            // the head with the body's length, then one body byte every `delayMs`
        CutShort,           // the head with the body's length, half the body, then closes
    };
    struct Script {
        Act act = Act::Answer;
        int delayMs = 0;
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        bool declareLength = true; // otherwise the body ends with the connection
        QList<std::pair<QByteArray, QByteArray>> headers;
    };
    struct Received {
        QByteArray method;
        QByteArray target;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        std::optional<QByteArray> header(QByteArrayView name) const;
    };

    static Script answer(int status, QByteArray body = {}, int delayMs = 0);
    static Script redirect(int status, const QString &location);
    static Script act(Act what);

    explicit LoopbackServer(QHostAddress address = QHostAddress(QHostAddress::LocalHost));
    ~LoopbackServer() override;

    quint16 listen();        // 0 when no port could be had
    QString baseUrl() const; // "http://<address>:<port>"
    void setScript(Script script) { m_script = std::move(script); }

    const QList<Received> &requests() const { return m_requests; }
    int connections() const { return m_connections; }
    // Body bytes handed to the sockets by Endless.
    qint64 endlessBytes() const { return m_endlessBytes; }
    // Connections that ended (closed by either side).
    int closedConnections() const { return m_closed; }

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void respond(QTcpSocket *socket);
    void feedEndless(QTcpSocket *socket);
    void trickle(QTcpSocket *socket, QByteArray rest, int intervalMs);

    QTcpServer m_server;
    QHostAddress m_address;
    Script m_script;
    QList<Received> m_requests;
    int m_connections = 0;
    int m_closed = 0;
    qint64 m_endlessBytes = 0;
};

} // namespace quorvel::test
