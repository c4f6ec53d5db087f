#include "app/core/api/network_call.h"

#include "app/core/api/api_log.h"
#include "app/core/api/http_error.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSslError>
#include <QTimer>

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

// What the signal handlers of one call share. Held by a shared pointer: a
// queued abort may run after the call itself has ended.
struct CallState {
    QTimer silence;
    bool answered = false; // response headers or body bytes arrived
    bool timedOut = false;

    // Downloads only.
    QString downloadPath;
    std::unique_ptr<QSaveFile> file;
    QString fileProblem;
    QByteArray errorBody;

    bool isDownload() const { return !downloadPath.isEmpty(); }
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
        return Kind::Connection;
    case QNetworkReply::TimeoutError:
        return Kind::ConnectTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return Kind::BadCertificate;
    case QNetworkReply::OperationCanceledError:
        return Kind::Cancelled;
    default:
        return Kind::Unknown;
    }
}

QNetworkReply *start(QNetworkAccessManager &manager, const QNetworkRequest &request,
                     const HttpRequest &call) {
    const QByteArray body = call.body.value_or(QByteArray());
    if (call.method == "GET")
        return manager.get(request);
    if (call.method == "POST")
        return manager.post(request, body);
    if (call.method == "PUT")
        return manager.put(request, body);
    if (!call.body)
        return manager.sendCustomRequest(request, call.method);
    return manager.sendCustomRequest(request, call.method, body);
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

void writeDownloadChunk(CallState &state, QNetworkReply *reply) {
    const QByteArray chunk = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!isSuccess(status)) {
        state.errorBody.append(chunk);
        return;
    }
    openDownloadFile(state);
    if (state.file && state.file->write(chunk) != chunk.size() && state.fileProblem.isEmpty())
        state.fileProblem = state.file->errorString();
    if (!state.fileProblem.isEmpty() && reply->isRunning())
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

// `complete`: a success that arrived whole, whose records the request's
// reader may take.
QCborValue decodeData(const QByteArray &body, const QByteArray &contentType, const HttpRequest &request,
                      bool complete, bool *malformed) {
    *malformed = false;
    if (request.responseType == ResponseType::Json && declaresJson(contentType) && !body.isEmpty()) {
        try {
            if (complete && request.readBody) {
                request.readBody(body);
                return QCborValue();
            }
            return json::parse(body);
        } catch (const FormatError &) {
            *malformed = true;
        }
    }
    return QCborValue(QString::fromUtf8(body));
}

} // namespace

bool declaresJson(const QByteArray &contentType) {
    const QByteArray mime = contentType.split(';').constFirst().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

QCoro::Task<HttpResponse> performCall(std::shared_ptr<QNetworkAccessManager> manager, HttpRequest request,
                                      QUrl url, std::chrono::milliseconds connectTimeout) {
    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::SameOriginRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    for (const HttpHeader &header : std::as_const(request.headers))
        networkRequest.setRawHeader(header.first, header.second);

    const auto state = std::make_shared<CallState>();
    state->downloadPath = request.downloadPath;
    const std::unique_ptr<QNetworkReply, LaterDeleter> reply(start(*manager, networkRequest, request));
    QNetworkReply *const replyPtr = reply.get();
    const std::weak_ptr<CallState> weak = state;

    const auto answered = [weak]() {
        if (const auto s = weak.lock()) {
            s->answered = true;
            s->silence.stop();
        }
    };
    QObject::connect(replyPtr, &QNetworkReply::metaDataChanged, &state->silence, answered);
    QObject::connect(replyPtr, &QNetworkReply::downloadProgress, &state->silence,
                     [answered](qint64 received, qint64) {
                         if (received > 0)
                             answered();
                     });
    QObject::connect(replyPtr, &QNetworkReply::uploadProgress, &state->silence, [weak](qint64 sent, qint64) {
        // An upload that makes progress is not silence.
        if (const auto s = weak.lock(); s && !s->answered && sent > 0 && s->silence.interval() > 0)
            s->silence.start();
    });
    QObject::connect(
        replyPtr, &QNetworkReply::sslErrors, &state->silence,
        [path = request.safePath()](const QList<QSslError> &errors) {
            QStringList texts;
            for (const QSslError &error : errors)
                texts.append(error.errorString());
            qCWarning(lcHttp).noquote()
                << QStringLiteral("TLS-Fehler bei %1: %2").arg(path, texts.join(QStringLiteral("; ")));
        });
    if (state->isDownload()) {
        QObject::connect(replyPtr, &QNetworkReply::readyRead, &state->silence, [weak, replyPtr]() {
            if (const auto s = weak.lock())
                writeDownloadChunk(*s, replyPtr);
        });
    }
    if (connectTimeout.count() > 0) {
        state->silence.setSingleShot(true);
        state->silence.setInterval(connectTimeout);
        QObject::connect(&state->silence, &QTimer::timeout, replyPtr, [weak, replyPtr]() {
            const auto s = weak.lock();
            if (!s || s->answered)
                return;
            s->timedOut = true;
            // Not from inside the timer's own signal: the abort ends the call,
            // and the call owns the timer.
            QMetaObject::invokeMethod(replyPtr, &QNetworkReply::abort, Qt::QueuedConnection);
        });
        state->silence.start();
    }

    co_await replyPtr;
    state->silence.stop();

    const QByteArray method = request.method;
    const QString path = request.path;
    if (state->timedOut && !state->answered)
        throw HttpClientError(HttpClientError::Kind::ConnectTimeout, method, path);
    const QVariant statusAttribute = replyPtr->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        throw HttpClientError(classify(replyPtr->error()), method, path);

    HttpResponse response;
    response.statusCode = statusAttribute.toInt();
    for (const auto &pair : replyPtr->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    const QByteArray contentType = response.header("Content-Type").value_or(QByteArray());

    if (state->isDownload()) {
        writeDownloadChunk(*state, replyPtr);
        response.body = state->errorBody;
    } else {
        response.body = replyPtr->readAll();
    }

    bool malformed = false;
    const bool success = isSuccess(response.statusCode);
    const bool complete = success && replyPtr->error() == QNetworkReply::NoError;
    response.data = decodeData(response.body, contentType, request, complete, &malformed);
    if (!success || replyPtr->error() != QNetworkReply::NoError || malformed) {
        if (state->file)
            state->file->cancelWriting();
        if (!success)
            throw HttpClientError(HttpClientError::Kind::BadResponse, method, path, response);
        if (!state->fileProblem.isEmpty())
            throw FileError(state->fileProblem, state->downloadPath);
        if (replyPtr->error() != QNetworkReply::NoError)
            throw HttpClientError(classify(replyPtr->error()), method, path, response);
        throw HttpClientError(HttpClientError::Kind::MalformedResponse, method, path, response);
    }
    if (state->isDownload()) {
        openDownloadFile(*state);
        if (!state->fileProblem.isEmpty() || !state->file->commit())
            throw FileError(state->fileProblem.isEmpty() ? state->file->errorString() : state->fileProblem,
                            state->downloadPath);
        response.data = QCborValue(QString());
    }
    co_return response;
}

} // namespace quorvel::app::detail
