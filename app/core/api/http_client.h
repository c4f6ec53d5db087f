#pragma once

#include "app/core/api/http_error.h"
#include "app/core/api/http_types.h"
#include "app/core/api/interceptor.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace quorvel::app {

struct HttpClientOptions {
    QString baseUrl;                             // may be empty; otherwise it needs a host
    HttpHeaders headers;                         // sent with every request, in this order
    std::chrono::milliseconds connectTimeout{0}; // 0: none
};

// The HTTP client over QNetworkAccessManager.
//
// - A relative path is appended to the base URL (one slash where both have
//   one); an absolute URL is used unchanged. Only http and https are spoken.
// - Every request passes the request steps of the interceptors, every
//   failure their error steps, before the caller sees it.
// - The connect timeout ends a call that gets no sign of life from the
//   server: no response headers and no body bytes since the call started or
//   since the upload last made progress. There is no send or receive timeout.
// - A status outside 200 to 299 fails the call with HttpClientError; TLS
//   errors are never ignored. Redirects are followed only within the origin,
//   so headers such as the bearer token never reach another host. No cookies
//   are kept.
//
// Calls keep what they need alive, so a call may outlive the client object.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {}); // throws ArgumentError for a base URL without host
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    QString baseUrl() const;
    // Later relative paths resolve against it. Throws ArgumentError for a
    // non-empty value without a host; the base URL then stays as it was.
    void setBaseUrl(const QString &baseUrl);
    HttpHeaders defaultHeaders() const;
    std::chrono::milliseconds connectTimeout() const;
    // Calls started later use it.
    void setConnectTimeout(std::chrono::milliseconds timeout);

    // Interceptors added by the program; the client has no built-in ones.
    void clearInterceptors();
    void addInterceptor(std::shared_ptr<QueuedInterceptor> interceptor);
    qsizetype interceptorCount() const;

    QCoro::Task<HttpResponse> get(QString path, RequestOptions options = {});
    QCoro::Task<HttpResponse> post(QString path, RequestBody body = {}, RequestOptions options = {});
    // Raw bytes; set the content type in the options' headers.
    QCoro::Task<HttpResponse> put(QString url, QByteArray data, RequestOptions options = {});
    // GET with the body written to the file (created or replaced) only when
    // the call succeeds: through a temporary file in the target's directory,
    // readable and writable by the owner only, renamed when complete.
    // Throws FileError when the file cannot be written.
    QCoro::Task<HttpResponse> download(QString url, QString localPath, RequestOptions options = {});

    // The request as the interceptors will see it.
    HttpRequest makeRequest(QByteArray method, QString path, RequestOptions options) const;
    QCoro::Task<HttpResponse> send(HttpRequest request);

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

} // namespace quorvel::app
