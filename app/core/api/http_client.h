#pragma once

#include "app/core/api/http_error.h"
#include "app/core/api/http_types.h"
#include "app/core/api/interceptor.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class QUrl;

namespace quorvel::app {

// Far above the largest list a company sends; a body held in memory.
inline constexpr qint64 kDefaultMaxBodyBytes = qint64(256) << 20;
// A body written into a file (payslips, certificates).
inline constexpr qint64 kDefaultMaxDownloadBytes = qint64(512) << 20;

struct HttpClientOptions {
    QString baseUrl;                             // may be empty; otherwise it needs a host
    HttpHeaders headers;                         // sent with every request, in this order
    std::chrono::milliseconds connectTimeout{0}; // to open the connection, TLS included; 0: none
    // No byte received (or sent) for this long fails the call; 0: none.
    std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
    // A call whose answer is held in memory (all but download and put) must
    // be complete within this, however steadily its bytes trickle in; 0: none.
    std::chrono::milliseconds totalTimeout{std::chrono::minutes(5)};
    qint64 maxBodyBytes = kDefaultMaxBodyBytes;         // 0: no limit
    qint64 maxDownloadBytes = kDefaultMaxDownloadBytes; // 0: no limit
    // Empty: redirects stay within the origin. Otherwise redirects to any
    // host are followed when this accepts the target, and any other ends the
    // call (Kind::RefusedUrl). Only for clients whose requests carry no
    // credentials: QtNetwork takes every header along.
    std::function<bool(const QUrl &)> redirectRule;
};

// The HTTP client over QNetworkAccessManager.
//
// - A relative path is appended to the base URL (one slash where both have
//   one); an absolute URL is used unchanged. Only http and https are spoken.
// - Every request passes the request steps of the interceptors, every
//   failure their error steps, before the caller sees it.
// - The connect timeout covers opening the connection (TLS included) only:
//   it runs from QtNetwork's "started connecting" to its "request sent", so
//   a backend that takes longer to answer is not cut off. A call that gets
//   no byte for the idle timeout fails (Kind::IdleTimeout), so a stalled
//   answer cannot keep a call pending for ever; nor can one that trickles
//   in a byte at a time: a call read into memory fails when it is not
//   complete within the total timeout (Kind::TotalTimeout). Downloads and
//   puts, which may move a large file, keep the idle rule only.
// - A write (any method but GET and HEAD) goes out at most once: QtNetwork
//   would send it again by itself when a connection closes under it, and
//   instead the call fails with Kind::Connection.
// - A body past its limit (in memory, or into the file for downloads) fails
//   the call with Kind::ResponseTooLarge; what was read is dropped.
// - A status outside 200 to 299 fails the call with HttpClientError; TLS
//   errors are never ignored. Redirects are followed only within the origin
//   (so headers such as the bearer token never reach another host) unless
//   the options give a redirect rule. No cookies are kept.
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
    // Both apply to calls started afterwards.
    void setConnectTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds idleTimeout() const;
    void setIdleTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds totalTimeout() const;
    void setTotalTimeout(std::chrono::milliseconds timeout);

    // Throws ArgumentError for a non-empty value without a host.
    static void checkBaseUrl(const QString &baseUrl);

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
