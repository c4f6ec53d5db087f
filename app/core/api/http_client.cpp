/*
 * Builds requests from the client's options, passes them through the registered interceptors,
 * resolves their URL and hands them to detail::performCall with limits taken from the options. The
 * options, the interceptor list and the network manager live in a shared Impl, and each running
 * call holds its own shared pointer to it, so a call can outlive the client. The verb helpers call
 * makeRequest and then send. send starts Impl::run, which runs the request steps in order,
 * performs the call and, on an HttpClientError, runs the error steps before rethrowing.
 */
#include "app/core/api/http_client.h"

#include "app/core/api/network_call.h"
#include "app/core/model/errors.h"

#include <QNetworkAccessManager>
#include <QUrl>

namespace quorvel::app {

namespace {

QUrl resolve(const HttpRequest &request) {
    QString text = request.path;
    if (QUrl(text).scheme().isEmpty()) {
        QString base = request.baseUrl;
        if (base.endsWith(u'/') && text.startsWith(u'/'))
            base.chop(1);
        text = base + text;
    }
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        throw ArgumentError(QStringLiteral("url"),
                            QStringLiteral("Only http and https URLs with a host are requested"),
                            redactedPath(text));
    return url;
}

} // namespace

// An empty base URL is accepted here. The scheme is checked only when a request is resolved.
void HttpClient::checkBaseUrl(const QString &baseUrl) {
    if (!baseUrl.isEmpty() && QUrl(baseUrl).host().isEmpty())
        throw ArgumentError(QStringLiteral("baseUrl"), QStringLiteral("Must be a valid URL with a host"),
                            baseUrl);
}

struct HttpClient::Impl {
    HttpClientOptions options;
    QList<std::shared_ptr<QueuedInterceptor>> interceptors;
    std::shared_ptr<QNetworkAccessManager> manager = std::make_shared<QNetworkAccessManager>();

    // Static, and takes the shared pointer by value, so the coroutine frame keeps Impl and its
    // manager alive even when the client is destroyed mid-call.
    static QCoro::Task<HttpResponse> run(std::shared_ptr<Impl> impl, HttpRequest request);
};

QCoro::Task<HttpResponse> HttpClient::Impl::run(std::shared_ptr<Impl> impl, HttpRequest request) {
    // Each step takes the interceptors the client holds when the request
    // reaches it; replacing them does not disturb requests in flight.
    const QList<std::shared_ptr<QueuedInterceptor>> requestInterceptors = impl->interceptors;
    // Each interceptor receives the previous one's output. A throw from a request step leaves run
    // before any network call, and no error step sees it.
    for (const std::shared_ptr<QueuedInterceptor> &interceptor : requestInterceptors) {
        QCoro::Task<HttpRequest> step = interceptor->handleRequest(std::move(request));
        request = co_await std::move(step);
    }
    // Resolving happens outside the try, so a refused URL's ArgumentError skips the error steps.
    const QUrl url = resolve(request);

    std::optional<HttpResponse> response;
    std::optional<HttpClientError> failure;
    try {
        detail::CallLimits limits;
        limits.connectTimeout = impl->options.connectTimeout;
        limits.idleTimeout = impl->options.idleTimeout;
        // Downloads and PUTs get no total timeout, only the idle one, because moving a large file
        // may take longer than the total timeout.
        if (request.downloadPath.isEmpty() && request.method != "PUT")
            limits.totalTimeout = impl->options.totalTimeout;
        limits.maxBodyBytes = impl->options.maxBodyBytes;
        limits.maxDownloadBytes = impl->options.maxDownloadBytes;
        limits.redirectRule = impl->options.redirectRule;
        QCoro::Task<HttpResponse> call = detail::performCall(impl->manager, request, url, std::move(limits));
        response = co_await std::move(call);
    } catch (const HttpClientError &error) {
        // Only HttpClientError is caught: a FileError or a body reader's own exception reaches the
        // caller without passing the error steps. The error is copied out because co_await is not
        // allowed inside a catch handler.
        failure = error;
    }
    if (failure) {
        // The list is read again here, so interceptors added while the call was in flight see its
        // error.
        const QList<std::shared_ptr<QueuedInterceptor>> errorInterceptors = impl->interceptors;
        for (const std::shared_ptr<QueuedInterceptor> &interceptor : errorInterceptors) {
            QCoro::Task<> step = interceptor->handleError(*failure);
            co_await std::move(step);
        }
        // The same error is rethrown after every error step has returned. A throw from an error
        // step ends the loop and replaces it.
        throw *failure;
    }
    co_return std::move(*response);
}

HttpClient::HttpClient(HttpClientOptions options)
    : m_impl(std::make_shared<Impl>()) {
    // Checked before anything is stored, so invalid options make the constructor throw.
    checkBaseUrl(options.baseUrl);
    m_impl->options = std::move(options);
}

HttpClient::~HttpClient() = default;

QString HttpClient::baseUrl() const {
    return m_impl->options.baseUrl;
}

void HttpClient::setBaseUrl(const QString &baseUrl) {
    checkBaseUrl(baseUrl);
    m_impl->options.baseUrl = baseUrl;
}

HttpHeaders HttpClient::defaultHeaders() const {
    return m_impl->options.headers;
}

std::chrono::milliseconds HttpClient::connectTimeout() const {
    return m_impl->options.connectTimeout;
}

// run reads the timeouts only after the request steps, so a call still waiting in an interceptor
// picks up a change made in the meantime.
void HttpClient::setConnectTimeout(std::chrono::milliseconds timeout) {
    m_impl->options.connectTimeout = timeout;
}

std::chrono::milliseconds HttpClient::idleTimeout() const {
    return m_impl->options.idleTimeout;
}

void HttpClient::setIdleTimeout(std::chrono::milliseconds timeout) {
    m_impl->options.idleTimeout = timeout;
}

std::chrono::milliseconds HttpClient::totalTimeout() const {
    return m_impl->options.totalTimeout;
}

void HttpClient::setTotalTimeout(std::chrono::milliseconds timeout) {
    m_impl->options.totalTimeout = timeout;
}

void HttpClient::clearInterceptors() {
    // A call in progress keeps the copy it took for its current phase.
    m_impl->interceptors.clear();
}

void HttpClient::addInterceptor(std::shared_ptr<QueuedInterceptor> interceptor) {
    m_impl->interceptors.append(std::move(interceptor));
}

qsizetype HttpClient::interceptorCount() const {
    return m_impl->interceptors.size();
}

// Default headers come first, and each option header replaces a default of the same name in its
// place or is appended. For example, defaults [Accept, Authorization] and options [authorization:
// t, X-Id] give [Accept, authorization: t, X-Id]. The body and download path stay empty.
HttpRequest HttpClient::makeRequest(QByteArray method, QString path, RequestOptions options) const {
    HttpRequest request;
    request.method = std::move(method);
    request.baseUrl = m_impl->options.baseUrl;
    request.path = std::move(path);
    request.headers = m_impl->options.headers;
    for (const HttpHeader &header : std::as_const(options.headers))
        request.setHeader(header.first, header.second);
    request.responseType = options.responseType;
    request.readBody = std::move(options.readBody);
    return request;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    return Impl::run(m_impl, std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, RequestOptions options) {
    return send(makeRequest("GET", std::move(path), std::move(options)));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, RequestBody body, RequestOptions options) {
    HttpRequest request = makeRequest("POST", std::move(path), std::move(options));
    // An empty RequestBody leaves the optional unset, so the request goes with no body and no
    // Content-Type.
    request.body = body.bytes();
    // Both kinds of body are JSON; say so unless the caller said otherwise.
    if (request.body && !request.header("Content-Type"))
        request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::put(QString url, QByteArray data, RequestOptions options) {
    HttpRequest request = makeRequest("PUT", std::move(url), std::move(options));
    // An empty QByteArray still counts as a body, and no Content-Type is added.
    request.body = std::move(data);
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::download(QString url, QString localPath, RequestOptions options) {
    HttpRequest request = makeRequest("GET", std::move(url), std::move(options));
    request.downloadPath = std::move(localPath);
    return send(std::move(request));
}

} // namespace quorvel::app
