#include "app/core/api/api_service.h"

#include "app/core/model/errors.h"

#include <QHostAddress>
#include <QUrl>

namespace quorvel::app {

namespace {

HttpClientOptions transferOptions() {
    HttpClientOptions options; // no base URL, no default headers, no interceptor
    options.connectTimeout = std::chrono::seconds(20);
    return options;
}

void checkTransferUrl(const QString &url) {
    if (isAllowedTransferUrl(url))
        return;
    // Names the scheme only: the rest of a pre-signed URL is a secret.
    const QUrl parsed(url);
    throw ArgumentError(QStringLiteral("url"),
                        QStringLiteral("Dateiübertragungen nur über https (http nur auf diesem Rechner)"),
                        parsed.scheme().isEmpty() ? QStringLiteral("ohne Schema") : parsed.scheme() + u':');
}

} // namespace

bool isAllowedTransferUrl(const QString &url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = parsed.host().toLower();
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

QCoro::Task<> ApiService::uploadToUrl(QByteArray bytes, QString contentType, QString url) {
    checkTransferUrl(url);
    HttpClient client(transferOptions());
    RequestOptions options;
    options.headers = {{QByteArrayLiteral("Content-Type"), contentType.toUtf8()}};
    options.responseType = ResponseType::Plain;
    QCoro::Task<HttpResponse> call = client.put(url, bytes, options);
    co_await std::move(call);
}

QCoro::Task<> ApiService::downloadToFile(QString localPath, QString url) {
    checkTransferUrl(url);
    HttpClient client(transferOptions());
    RequestOptions options;
    options.responseType = ResponseType::Plain;
    QCoro::Task<HttpResponse> call = client.download(url, localPath, options);
    co_await std::move(call);
}

} // namespace quorvel::app
