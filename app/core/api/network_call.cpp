#include "app/core/api/network_call.h"

#include "app/core/api/api_log.h"
#include "app/core/api/http_error.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSslError>
#include <QTimer>

#include <climits>
#include <cstring>

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

namespace quorvel::app::detail {

namespace {

struct LaterDeleter {
    void operator()(QNetworkReply *reply) const {
        if (reply)
            reply->deleteLater();
    }
};

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

// Why the call itself ended the exchange.
enum class Stop {
    None,
    ConnectTimeout,
    TotalTimeout,
    TooLarge,
    FileProblem,
    RefusedRedirect,
};

// What the signal handlers of one call share. Held by a shared pointer: a
// queued abort may run after the call itself has ended.
struct CallState {
    QTimer connecting; // also the context of every connection to the reply
    QTimer deadline;   // the total timeout
    Stop stop = Stop::None;
    qint64 maxBodyBytes = 0;
    qint64 maxDownloadBytes = 0;
    qint64 received = 0; // body bytes taken so far
    QByteArray body;     // the body held in memory (a download's only when its status failed)

    // Downloads only.
    QString downloadPath;
    std::unique_ptr<QSaveFile> file;
    QString fileProblem;

    bool isDownload() const { return !downloadPath.isEmpty(); }
};

// A request body that QtNetwork can read only once. When a connection closes
// under a request that was already sent, QtNetwork sends it again on a new
// one unless the body cannot be read a second time: then the reply fails
// with ContentReSendError. A write must never reach the server twice, so a
// 307 or 308 answer to it is not followed either (QtNetwork 6.4 then at times
// sends the body to the first server again as well): it fails with its status.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray data)
        : m_data(std::move(data)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 length() const { return m_data.size(); }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_read; }
    bool atEnd() const override { return m_read >= m_data.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        if (m_read >= m_data.size())
            return -1;
        const qint64 count = std::min(maxSize, m_data.size() - m_read);
        std::memcpy(data, m_data.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

HttpClientError::Kind classify(QNetworkReply::NetworkError error) {
    using Kind = HttpClientError::Kind;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ContentReSendError: // the connection closed under a write that was sent
        return Kind::Connection;
    case QNetworkReply::TimeoutError:
        return Kind::ConnectTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return Kind::BadCertificate;
    case QNetworkReply::InsecureRedirectError:
        return Kind::RefusedUrl;
    case QNetworkReply::OperationCanceledError:
        return Kind::Cancelled;
    default:
        return Kind::Unknown;
    }
}

bool isReadOnly(const QByteArray &method) {
    return method == "GET" || method == "HEAD";
}

QNetworkReply *start(QNetworkAccessManager &manager, QNetworkRequest request, const HttpRequest &call) {
    if (call.method == "GET" && !call.body)
        return manager.get(request);
    if (call.method == "HEAD" && !call.body)
        return manager.head(request);
    if (isReadOnly(call.method)) // a body QtNetwork may send again
        return manager.sendCustomRequest(request, call.method, *call.body);
    auto *body = new OneShotBody(call.body.value_or(QByteArray()));
    // A sequential body is buffered (and so re-readable) unless this says
    // not to, which needs the length up front.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->length());
    QNetworkReply *reply = nullptr;
    if (call.method == "POST")
        reply = manager.post(request, body);
    else if (call.method == "PUT")
        reply = manager.put(request, body);
    else
        reply = manager.sendCustomRequest(request, call.method, body);
    body->setParent(reply); // read until the reply is done
    return reply;
}

// Ends the exchange for `reason`; the first reason counts. Not from inside
// the reply's own signal: the abort ends the call, and the call owns the state.
void stopCall(CallState &state, QNetworkReply *reply, Stop reason) {
    if (state.stop != Stop::None)
        return;
    state.stop = reason;
    if (reason == Stop::TooLarge) {
        state.body = QByteArray(); // frees what was read
        if (state.file)
            state.file->cancelWriting();
    }
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

int statusOf(QNetworkReply *reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The limit for the body that `reply` sends now: a successful download goes
// into its file, every other body into memory.
qint64 limitFor(const CallState &state, QNetworkReply *reply) {
    return state.isDownload() && isSuccess(statusOf(reply)) ? state.maxDownloadBytes : state.maxBodyBytes;
}

void openDownloadFile(CallState &state) {
    if (state.file || !state.fileProblem.isEmpty())
        return;
    const QFileInfo target(state.downloadPath);
    if (!QDir().mkpath(target.absolutePath())) {
        state.fileProblem = QStringLiteral("Verzeichnis kann nicht angelegt werden");
        return;
    }
    auto file = std::make_unique<QSaveFile>(target.absoluteFilePath());
    if (!file->open(QIODevice::WriteOnly)) {
        state.fileProblem = file->errorString();
        return;
    }
    // Documents are private to the user, whatever the umask or an earlier file allowed.
    if (!file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        state.fileProblem = QStringLiteral("Zugriffsrechte können nicht gesetzt werden");
        file->cancelWriting();
        return;
    }
    state.file = std::move(file);
}

// Takes what the reply holds, so that its own buffer stays small, and
// checks the body against its limit.
void takeBody(CallState &state, QNetworkReply *reply) {
    if (!reply->isOpen()) // aborted: nothing more to read
        return;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty() || state.stop != Stop::None)
        return;
    state.received += chunk.size();
    const qint64 limit = limitFor(state, reply);
    if (limit > 0 && state.received > limit) {
        stopCall(state, reply, Stop::TooLarge);
        return;
    }
    if (!state.isDownload() || !isSuccess(statusOf(reply))) {
        state.body.append(chunk);
        return;
    }
    openDownloadFile(state);
    if (state.file && state.file->write(chunk) != chunk.size() && state.fileProblem.isEmpty())
        state.fileProblem = state.file->errorString();
    if (!state.fileProblem.isEmpty())
        stopCall(state, reply, Stop::FileProblem);
}

// The JSON reader reads a little past a body's end (simdjson's padding): a
// body with this much spare room is read where it lies, any other is copied.
constexpr qint64 kReadPadding = 64;

// A declared length past the limit ends the call before any of it is read;
// one within it is the room the body is read into, once.
void checkDeclaredLength(CallState &state, QNetworkReply *reply) {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 limit = limitFor(state, reply);
    if (length.isValid() && limit > 0 && length.toLongLong() > limit) {
        stopCall(state, reply, Stop::TooLarge);
        return;
    }
    const bool intoMemory = !state.isDownload() || !isSuccess(statusOf(reply));
    if (length.isValid() && limit > 0 && intoMemory && state.body.isEmpty() && length.toLongLong() > 0)
        state.body.reserve(qsizetype(length.toLongLong() + kReadPadding));
}

DecodedBody decode(const QByteArray &body, const QByteArray &contentType, ResponseType responseType,
                   const BodyReader &readBody, bool complete) {
    DecodedBody decoded;
    if (responseType == ResponseType::Json && declaresJson(contentType) && !body.isEmpty()) {
        try {
            if (complete && readBody)
                decoded.records = readBody(body);
            else
                decoded.data = json::parse(body);
            return decoded;
        } catch (const FormatError &) {
            decoded.malformed = true;
        } catch (...) {
            decoded.failure = std::current_exception();
            return decoded;
        }
    }
    decoded.data = QCborValue(QString::fromUtf8(body));
    return decoded;
}

} // namespace

QCoro::Task<DecodedBody> decodeBody(QByteArray body, QByteArray contentType, ResponseType responseType,
                                    BodyReader readBody, bool complete) {
    if (body.size() < kWorkerBodyBytes)
        co_return decode(body, contentType, responseType, readBody, complete);
    QFuture<DecodedBody> reading =
        QtConcurrent::run([body = std::move(body), contentType = std::move(contentType), responseType,
                           readBody = std::move(readBody), complete]() {
            return decode(body, contentType, responseType, readBody, complete);
        });
    DecodedBody decoded = co_await std::move(reading);
    co_return decoded;
}

bool declaresJson(const QByteArray &contentType) {
    // QtNetwork 6.4 at times joins the headers of a redirect answer without
    // body to the final answer's ("text/plain, application/json"): the last
    // type is the final answer's.
    const QByteArray last = contentType.split(',').constLast();
    const QByteArray mime = last.split(';').constFirst().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

QCoro::Task<HttpResponse> performCall(std::shared_ptr<QNetworkAccessManager> manager, HttpRequest request,
                                      QUrl url, CallLimits limits) {
    // A wait that the shutdown ends (a channel answered "closed" while the
    // application object goes away) must not open a connection: the
    // network thread is gone by then and the request would never finish.
    if (QCoreApplication::closingDown() || !QCoreApplication::instance())
        throw HttpClientError(HttpClientError::Kind::Cancelled, request.method, request.path);
    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                limits.redirectRule ? QNetworkRequest::UserVerifiedRedirectPolicy
                                                    : QNetworkRequest::SameOriginRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // QtNetwork's transfer timeout is an idle timeout: it restarts whenever
    // bytes go either way.
    if (limits.idleTimeout.count() > 0)
        networkRequest.setTransferTimeout(int(std::min<qint64>(limits.idleTimeout.count(), INT_MAX)));
    for (const HttpHeader &header : std::as_const(request.headers))
        networkRequest.setRawHeader(header.first, header.second);

    const auto state = std::make_shared<CallState>();
    state->downloadPath = request.downloadPath;
    state->maxBodyBytes = limits.maxBodyBytes;
    state->maxDownloadBytes = limits.maxDownloadBytes;
    const std::unique_ptr<QNetworkReply, LaterDeleter> reply(start(*manager, networkRequest, request));
    QNetworkReply *const replyPtr = reply.get();
    // Bounds what QtNetwork reads ahead of us; takeBody drains it at once.
    replyPtr->setReadBufferSize(qint64(1) << 20);
    const std::weak_ptr<CallState> weak = state;
    QObject *const context = &state->connecting;

    QObject::connect(replyPtr, &QNetworkReply::metaDataChanged, context, [weak, replyPtr]() {
        if (const auto s = weak.lock())
            checkDeclaredLength(*s, replyPtr);
    });
    QObject::connect(replyPtr, &QNetworkReply::readyRead, context, [weak, replyPtr]() {
        if (const auto s = weak.lock())
            takeBody(*s, replyPtr);
    });
    QObject::connect(
        replyPtr, &QNetworkReply::sslErrors, context,
        [path = request.safePath()](const QList<QSslError> &errors) {
            QStringList texts;
            for (const QSslError &error : errors)
                texts.append(error.errorString());
            qCWarning(lcHttp).noquote()
                << QStringLiteral("TLS-Fehler bei %1: %2").arg(path, texts.join(QStringLiteral("; ")));
        });
    if (limits.redirectRule) {
        QObject::connect(replyPtr, &QNetworkReply::redirected, context,
                         [weak, replyPtr, rule = limits.redirectRule](const QUrl &target) {
                             const auto s = weak.lock();
                             if (!s)
                                 return;
                             if (rule(target))
                                 Q_EMIT replyPtr->redirectAllowed();
                             else
                                 stopCall(*s, replyPtr, Stop::RefusedRedirect);
                         });
    }
    if (limits.connectTimeout.count() > 0) {
        // From "started connecting" to "request sent": a new connection and
        // its TLS handshake, once per connection QtNetwork opens (redirects
        // included). A reused connection has no such phase.
        state->connecting.setSingleShot(true);
        state->connecting.setInterval(limits.connectTimeout);
        QObject::connect(replyPtr, &QNetworkReply::socketStartedConnecting, context, [weak]() {
            if (const auto s = weak.lock())
                s->connecting.start();
        });
        QObject::connect(replyPtr, &QNetworkReply::requestSent, context, [weak]() {
            if (const auto s = weak.lock())
                s->connecting.stop();
        });
        QObject::connect(&state->connecting, &QTimer::timeout, replyPtr, [weak, replyPtr]() {
            if (const auto s = weak.lock())
                stopCall(*s, replyPtr, Stop::ConnectTimeout);
        });
    }

    if (limits.totalTimeout.count() > 0) {
        state->deadline.setSingleShot(true);
        QObject::connect(&state->deadline, &QTimer::timeout, replyPtr, [weak, replyPtr]() {
            if (const auto s = weak.lock())
                stopCall(*s, replyPtr, Stop::TotalTimeout);
        });
        state->deadline.start(limits.totalTimeout);
    }

    co_await replyPtr;
    state->connecting.stop();
    state->deadline.stop();
    takeBody(*state, replyPtr); // what came with the end

    const QByteArray method = request.method;
    const QString path = request.path;
    const QVariant statusAttribute = replyPtr->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    switch (state->stop) {
    case Stop::None:
    case Stop::FileProblem:
        break;
    case Stop::ConnectTimeout:
        throw HttpClientError(HttpClientError::Kind::ConnectTimeout, method, path);
    case Stop::TotalTimeout:
        throw HttpClientError(HttpClientError::Kind::TotalTimeout, method, path);
    case Stop::RefusedRedirect:
        throw HttpClientError(HttpClientError::Kind::RefusedUrl, method, path);
    case Stop::TooLarge: {
        HttpResponse partial; // the status without the body that was too large
        partial.statusCode = statusAttribute.toInt();
        throw HttpClientError(HttpClientError::Kind::ResponseTooLarge, method, path, partial);
    }
    }
    // The call aborts only through `stop`; a cancelled reply otherwise is
    // QtNetwork's transfer timeout.
    if (replyPtr->error() == QNetworkReply::OperationCanceledError && state->stop == Stop::None &&
        limits.idleTimeout.count() > 0)
        throw HttpClientError(HttpClientError::Kind::IdleTimeout, method, path);
    if (!statusAttribute.isValid())
        throw HttpClientError(classify(replyPtr->error()), method, path);

    HttpResponse response;
    response.statusCode = statusAttribute.toInt();
    for (const auto &pair : replyPtr->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    const QByteArray contentType = response.header("Content-Type").value_or(QByteArray());
    response.body = std::move(state->body);

    const bool success = isSuccess(response.statusCode);
    const bool complete = success && replyPtr->error() == QNetworkReply::NoError;
    QCoro::Task<DecodedBody> decoding =
        decodeBody(response.body, contentType, request.responseType, request.readBody, complete);
    DecodedBody decoded = co_await std::move(decoding);
    response.data = std::move(decoded.data);
    response.records = std::move(decoded.records);
    const bool malformed = decoded.malformed;
    if (decoded.failure)
        std::rethrow_exception(decoded.failure);
    if (!success || replyPtr->error() != QNetworkReply::NoError || malformed) {
        if (state->file)
            state->file->cancelWriting();
        // QtNetwork ends a redirect to another origin with the redirect's own status.
        if (replyPtr->error() == QNetworkReply::InsecureRedirectError && state->stop == Stop::None)
            throw HttpClientError(HttpClientError::Kind::RefusedRedirect, method, path, response);
        if (!success)
            throw HttpClientError(HttpClientError::Kind::BadResponse, method, path, response);
        if (!state->fileProblem.isEmpty())
            throw FileError(state->fileProblem, state->downloadPath);
        if (replyPtr->error() != QNetworkReply::NoError) {
            // A status came, so the connection stood: what broke is the body.
            HttpClientError::Kind kind = classify(replyPtr->error());
            if (kind == HttpClientError::Kind::Connection)
                kind = HttpClientError::Kind::Incomplete;
            throw HttpClientError(kind, method, path, response);
        }
        throw HttpClientError(HttpClientError::Kind::MalformedResponse, method, path, response);
    }
    if (state->isDownload()) {
        openDownloadFile(*state); // an empty body still makes the file
        if (!state->fileProblem.isEmpty() || !state->file->commit())
            throw FileError(state->fileProblem.isEmpty() ? state->file->errorString() : state->fileProblem,
                            state->downloadPath);
        response.data = QCborValue(QString());
    }
    co_return response;
}

} // namespace quorvel::app::detail
