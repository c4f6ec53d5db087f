#include "app/core/api/api_service.h"

#include <QHostAddress>
#include <QUrl>

namespace quorvel::app {

namespace {

HttpClientOptions transferOptions() {
    HttpClientOptions options; // no base URL, no default headers, no interceptor
    options.connectTimeout = std::chrono::seconds(20);
    // The requests carry no token, so the storage service may send them on
    // to another host, under the same scheme rule.
    const QString base = ApiService::apiBaseUrl().value();
    options.redirectRule = [base](const QUrl &target) {
        return isAllowedTransferUrl(target.toString(QUrl::FullyEncoded), base);
    };
    return options;
}

void checkTransferUrl(const QByteArray &method, const QString &url) {
    if (isAllowedTransferUrl(url, ApiService::apiBaseUrl().value()))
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

QCoro::Task<> ApiService::uploadToUrl(QByteArray bytes, QString contentType, QString url) {
    checkTransferUrl(QByteArrayLiteral("PUT"), url);
    HttpClient client(transferOptions());
    RequestOptions options;
    options.headers = {{QByteArrayLiteral("Content-Type"), contentType.toUtf8()}};
    options.responseType = ResponseType::Plain;
    QCoro::Task<HttpResponse> call = client.put(url, bytes, options);
    co_await std::move(call);
}

QCoro::Task<> ApiService::downloadToFile(QString localPath, QString url) {
    checkTransferUrl(QByteArrayLiteral("GET"), url);
    HttpClient client(transferOptions());
    RequestOptions options;
    options.responseType = ResponseType::Plain;
    QCoro::Task<HttpResponse> call = client.download(url, localPath, options);
    co_await std::move(call);
}

} // namespace quorvel::app
