#include "app/core/api/api_service.h"

#include "app/core/api/api_service_impl.h"

#include <QHostAddress>
#include <QUrl>

namespace quorvel::app {

namespace {

HttpClientOptions transferOptions(const QString &base) {
    HttpClientOptions options; // no base URL, no default headers, no interceptor
    options.connectTimeout = std::chrono::seconds(20);
    // The requests carry no token, so the storage service may send them on
    // to another host, under the same scheme rule.
    options.redirectRule = [base](const QUrl &target) {
        return isAllowedTransferUrl(target.toString(QUrl::FullyEncoded), base);
    };
    return options;
}

void checkTransferUrl(const QByteArray &method, const QString &url, const QString &base) {
    if (isAllowedTransferUrl(url, base))
        return;
    // Names the scheme and host only: the rest of a pre-signed URL is a
    // secret, and a data: URL is the content itself.
    const QUrl parsed(url);
    QString shown = parsed.scheme().isEmpty() ? QStringLiteral("ohne Schema") : parsed.scheme() + u':';
    if (!parsed.host().isEmpty())
        shown += QStringLiteral("//") + parsed.host();
    throw HttpClientError(HttpClientError::Kind::RefusedUrl, method, shown);
}

} // namespace

bool isAllowedTransferUrl(const QString &url, const QString &apiBaseUrl) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    // A backend that is itself reached over http (set so through the
    // base-URL switch) may hand out http storage addresses.
    if (QUrl(apiBaseUrl).scheme().compare(u"http", Qt::CaseInsensitive) == 0)
        return true;
    const QString host = parsed.host().toLower();
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

bool isAllowedCertificateUrl(const QString &url) {
    // An empty base: http only on loopback.
    return isAllowedTransferUrl(url, QString());
}

QCoro::Task<QByteArray> fetchCertificateImage(QString url) {
    checkTransferUrl(QByteArrayLiteral("GET"), url, QString());
    HttpClientOptions clientOptions = transferOptions(QString());
    clientOptions.maxBodyBytes = qint64(32) << 20;
    HttpClient client(clientOptions);
    RequestOptions options;
    options.responseType = ResponseType::Plain;
    QCoro::Task<HttpResponse> call = client.get(url, options);
    const HttpResponse response = co_await std::move(call);
    QByteArray bytes = response.body;
    co_return bytes;
}

namespace transfer {

QCoro::Task<> upload(QByteArray bytes, QString contentType, QString url, QString apiBaseUrl) {
    checkTransferUrl(QByteArrayLiteral("PUT"), url, apiBaseUrl);
    HttpClient client(transferOptions(apiBaseUrl));
    RequestOptions options;
    options.headers = {{QByteArrayLiteral("Content-Type"), contentType.toUtf8()}};
    options.responseType = ResponseType::Plain;
    QCoro::Task<HttpResponse> call = client.put(url, bytes, options);
    co_await std::move(call);
}

QCoro::Task<> download(QString localPath, QString url, QString apiBaseUrl) {
    checkTransferUrl(QByteArrayLiteral("GET"), url, apiBaseUrl);
    HttpClient client(transferOptions(apiBaseUrl));
    RequestOptions options;
    options.responseType = ResponseType::Plain;
    QCoro::Task<HttpResponse> call = client.download(url, localPath, options);
    co_await std::move(call);
}

} // namespace transfer

QCoro::Task<> ApiService::uploadToUrl(QByteArray bytes, QString contentType, QString url) {
    return transfer::upload(std::move(bytes), std::move(contentType), std::move(url),
                            m_d->apiBaseUrl.value());
}

QCoro::Task<> ApiService::downloadToFile(QString localPath, QString url) {
    return transfer::download(std::move(localPath), std::move(url), m_d->apiBaseUrl.value());
}

} // namespace quorvel::app
