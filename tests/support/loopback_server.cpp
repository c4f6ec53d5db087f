/*
 * A scripted HTTP/1.1 server on one address. accept registers each connection, readFrom splits the
 * incoming bytes into complete requests and records them, and respond answers each request as the
 * current script says. Scripts are built by answer, redirect and act. The script is copied at each
 * response, so a change applies to the next request on any connection. Besides normal replies, the
 * acts produce stalls, closes, byte-by-byte trickles, cut-short bodies and an endless chunked
 * stream, while counters track connections, closes and endless bytes sent.
 */
#include "tests/support/loopback_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace quorvel::test {

namespace {

constexpr qint64 kEndlessChunk = 64 * 1024;
constexpr qint64 kEndlessBacklog = 256 * 1024; // what may wait in the socket's own buffer

// The reason phrase for the status line; any code not listed gets a generic word.
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    default:
        return "Status";
    }
}

} // namespace

// Header names compare without regard to case; with repeated headers the first match wins, and
// absence gives nullopt.
std::optional<QByteArray> LoopbackServer::Received::header(QByteArrayView name) const {
    for (const auto &pair : headers) {
        if (QByteArrayView(pair.first).compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return std::nullopt;
}

LoopbackServer::Script LoopbackServer::answer(int status, QByteArray body, int delayMs) {
    Script script;
    script.status = status;
    script.body = std::move(body);
    script.delayMs = delayMs;
    return script;
}

// Only the status, a plain-text content type and the Location header are set; no body is given
// here.
LoopbackServer::Script LoopbackServer::redirect(int status, const QString &location) {
    Script script;
    script.status = status;
    script.contentType = "text/plain";
    script.headers = {{"Location", location.toUtf8()}};
    return script;
}

LoopbackServer::Script LoopbackServer::act(Act what) {
    Script script;
    script.act = what;
    return script;
}

LoopbackServer::LoopbackServer(QHostAddress address)
    : m_address(std::move(address)) {
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::accept);
}

LoopbackServer::~LoopbackServer() = default;

// Returns the bound port, or 0 when listening fails, so callers check for 0.
quint16 LoopbackServer::listen() {
    return m_server.listen(m_address) ? m_server.serverPort() : quint16(0);
}

// Uses the port actually bound, so listen must come first; before that QTcpServer reports port 0.
QString LoopbackServer::baseUrl() const {
    return QStringLiteral("http://%1:%2").arg(m_address.toString()).arg(m_server.serverPort());
}

void LoopbackServer::accept() {
    // Takes every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connections;
        // Parented to the server, so a socket still open when the server goes away is deleted with
        // it.
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            ++m_closed;
            socket->deleteLater();
        });
        // Muted connections are counted and closed as usual but never read, so the client's
        // request sits unanswered.
        if (m_script.act == Act::Mute)
            continue;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { readFrom(socket); });
    }
}

void LoopbackServer::readFrom(QTcpSocket *socket) {
    // Bytes left from an earlier read, kept in a dynamic property of the socket, come first, so a
    // request split across reads is put back together.
    QByteArray buffer = socket->property("pending").toByteArray() + socket->readAll();
    // Every complete request in the buffer, as a kept-alive connection may carry several.
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Received request;
        // A request line such as "GET /me HTTP/1.1" gives the method GET and the target /me.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        // A missing or unparsable Content-Length counts as 0, since toLongLong gives 0 on failure,
        // so the body is taken as empty.
        qint64 length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The head is complete but the body isn't yet, so the bytes wait for the next read; e.g.
        // headEnd 40 and length 10 need 54 bytes.
        if (buffer.size() < headEnd + 4 + length)
            break;
        request.body = buffer.mid(headEnd + 4, length);
        // Only this request's bytes are removed, so a pipelined next request stays at the front
        // for the next turn of the loop.
        buffer.remove(0, headEnd + 4 + length);
        m_requests.append(request);
        respond(socket);
    }
    // What remains, an incomplete request or nothing, is kept for the next readyRead.
    socket->setProperty("pending", buffer);
}

void LoopbackServer::respond(QTcpSocket *socket) {
    // A copy, so the timers queued below keep this script even if the test changes it in the
    // meantime.
    const Script script = m_script;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(script.status) + ' ' + reason(script.status) + "\r\n";
    head += "Content-Type: " + script.contentType + "\r\n";
    for (const auto &header : script.headers)
        head += header.first + ": " + header.second + "\r\n";
    switch (script.act) {
    case Act::Answer: {
        // With no declared length, closing the connection marks the end of the body, hence
        // Connection: close and the disconnect after writing.
        if (script.declareLength)
            head += "Content-Length: " + QByteArray::number(script.body.size()) + "\r\n";
        else
            head += "Connection: close\r\n";
        const QByteArray message = head + "\r\n" + script.body;
        const bool closeAfter = !script.declareLength;
        // The timer has the socket as its context, so it doesn't fire once the socket is deleted.
        QTimer::singleShot(script.delayMs, socket, [socket, message, closeAfter]() {
            socket->write(message);
            if (closeAfter)
                socket->disconnectFromHost();
        });
        break;
    }
    case Act::HeadersThenSilence:
        // Promises 100 body bytes and sends none, leaving the client waiting in the middle of the
        // response.
        socket->write(head + "Content-Length: 100\r\n\r\n");
        break;
    // Both send nothing; for NoAnswer the request has still been recorded.
    case Act::NoAnswer:
    case Act::Mute:
        break;
    case Act::Close:
        socket->disconnectFromHost();
        break;
    case Act::Trickle:
        socket->write(head + "Content-Length: " + QByteArray::number(script.body.size()) + "\r\n\r\n");
        trickle(socket, script.body, script.delayMs);
        break;
    case Act::CutShort:
        // Declares the full length, sends the first half rounded down and closes; for a 10-byte
        // body, 5 bytes arrive.
        socket->write(head + "Content-Length: " + QByteArray::number(script.body.size()) + "\r\n\r\n" +
                      script.body.left(script.body.size() / 2));
        socket->disconnectFromHost();
        break;
    case Act::Endless:
        socket->write(head + "Transfer-Encoding: chunked\r\n\r\n");
        // Each bytesWritten tops up the queue, so the stream goes on for as long as the client
        // reads.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket]() { feedEndless(socket); });
        feedEndless(socket);
        break;
    }
}

void LoopbackServer::trickle(QTcpSocket *socket, QByteArray rest, int intervalMs) {
    // Stops once every byte is sent; the connection stays open.
    if (rest.isEmpty())
        return;
    QTimer::singleShot(intervalMs, socket, [this, socket, rest, intervalMs]() {
        // Stops when the client has gone instead of writing to a closed socket.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->write(rest.left(1));
        // One byte per interval: a 5-byte body at 100 ms takes about 500 ms after the head.
        trickle(socket, rest.mid(1), intervalMs);
    });
}

void LoopbackServer::feedEndless(QTcpSocket *socket) {
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    // Built once: the chunk size in hex, then that many bytes, in chunked framing; no final
    // zero-size chunk is ever sent.
    static const QByteArray chunk =
        QByteArray::number(kEndlessChunk, 16) + "\r\n" + QByteArray(kEndlessChunk, '7') + "\r\n";
    // Writes until 256 KiB wait unsent, so memory stays bounded when the client reads slowly;
    // m_endlessBytes counts only payload, not framing.
    while (socket->bytesToWrite() < kEndlessBacklog) {
        socket->write(chunk);
        m_endlessBytes += kEndlessChunk;
    }
}

} // namespace quorvel::test
