#include "app/core/api/http_error.h"

namespace quorvel::app {

namespace {

QString describe(HttpClientError::Kind kind, const std::optional<HttpResponse> &response) {
    using Kind = HttpClientError::Kind;
    switch (kind) {
    case Kind::BadResponse:
        return QStringLiteral("HTTP-Status %1").arg(response ? response->statusCode : 0);
    case Kind::MalformedResponse:
        return QStringLiteral("Unlesbare Antwort mit HTTP-Status %1")
            .arg(response ? response->statusCode : 0);
    case Kind::ConnectTimeout:
        return QStringLiteral("Zeitüberschreitung beim Verbindungsaufbau");
    case Kind::IdleTimeout:
        return QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht");
    case Kind::ResponseTooLarge:
        return QStringLiteral("Antwort zu groß");
    case Kind::RefusedUrl:
        return QStringLiteral("Adresse nicht erlaubt: Dateien werden nur über https übertragen");
    case Kind::Connection:
        return QStringLiteral("Keine Verbindung zum Server");
    case Kind::BadCertificate:
        return QStringLiteral("Zertifikat des Servers abgelehnt");
    case Kind::Cancelled:
        return QStringLiteral("Anfrage abgebrochen");
    case Kind::Unknown:
        break;
    }
    return QStringLiteral("Netzwerkfehler");
}

} // namespace

HttpClientError::HttpClientError(Kind kind, QByteArray method, QString path,
                                 std::optional<HttpResponse> response)
    : Error(describe(kind, response) + QStringLiteral(" (") + QString::fromLatin1(method) + u' ' +
            redactedPath(path) + u')')
    , m_kind(kind)
    , m_method(std::move(method))
    , m_path(redactedPath(path))
    , m_response(std::move(response)) {}

std::optional<int> HttpClientError::statusCode() const {
    if (!m_response)
        return std::nullopt;
    return m_response->statusCode;
}

QByteArray HttpClientError::body() const {
    return m_response ? m_response->body : QByteArray();
}

QString HttpClientError::kindName(Kind kind) {
    switch (kind) {
    case Kind::Connection:
        return QStringLiteral("connection");
    case Kind::ConnectTimeout:
        return QStringLiteral("connect-timeout");
    case Kind::IdleTimeout:
        return QStringLiteral("idle-timeout");
    case Kind::ResponseTooLarge:
        return QStringLiteral("response-too-large");
    case Kind::RefusedUrl:
        return QStringLiteral("refused-url");
    case Kind::BadResponse:
        return QStringLiteral("bad-response");
    case Kind::MalformedResponse:
        return QStringLiteral("malformed-response");
    case Kind::BadCertificate:
        return QStringLiteral("bad-certificate");
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    case Kind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace quorvel::app
