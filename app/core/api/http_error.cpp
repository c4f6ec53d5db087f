/*
 * Builds the text of an HttpClientError from its kind and its redacted request, gives each kind a
 * stable name, and sorts failures for write retries and for showing the backend's own message. The
 * texts are German messages for the user, followed by the method and redacted path in parentheses.
 * writeFailureOf and backendMessage accept any std::exception and fall back when it is not an
 * HttpClientError.
 */
#include "app/core/api/http_error.h"

#include "app/core/model/json.h"

#include <QCborMap>
#include <QCborValue>

namespace quorvel::app {

namespace {

// Without a response the status reads as 0. Unknown, and any value not listed, gets the generic
// text.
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
    case Kind::TotalTimeout:
        return QStringLiteral("Zeitüberschreitung: Die Antwort des Servers kam nicht rechtzeitig an");
    case Kind::ResponseTooLarge:
        return QStringLiteral("Antwort zu groß");
    case Kind::RefusedUrl:
        return QStringLiteral("Adresse nicht erlaubt: Dateien werden nur über https übertragen");
    case Kind::Connection:
        return QStringLiteral("Keine Verbindung zum Server");
    case Kind::Incomplete:
        return QStringLiteral("Unvollständige Antwort: Die Verbindung brach vor dem Ende der Antwort ab");
    case Kind::RefusedRedirect:
        return QStringLiteral("Weiterleitung abgelehnt: Weiterleitungen zu einem anderen Server werden "
                              "nicht befolgt");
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

// For example, Kind::BadResponse for "GET" "/users?id=3" with status 401 reads "HTTP-Status 401
// (GET /users)". m_path keeps the redacted form too.
HttpClientError::HttpClientError(Kind kind, QByteArray method, QString path,
                                 std::optional<HttpResponse> response)
    : Error(describe(kind, response) + QStringLiteral(" (") + QString::fromLatin1(method) + u' ' +
            redactedPath(path) + u')')
    , m_kind(kind)
    , m_method(std::move(method))
    , m_path(redactedPath(path))
    , m_response(std::move(response)) {}

// A ResponseTooLarge error carries a response with only its status, so it has a status code but an
// empty body.
std::optional<int> HttpClientError::statusCode() const {
    if (!m_response)
        return std::nullopt;
    return m_response->statusCode;
}

QByteArray HttpClientError::body() const {
    return m_response ? m_response->body : QByteArray();
}

// Stable lowercase identifiers, independent of the display texts.
QString HttpClientError::kindName(Kind kind) {
    switch (kind) {
    case Kind::Connection:
        return QStringLiteral("connection");
    case Kind::Incomplete:
        return QStringLiteral("incomplete");
    case Kind::RefusedRedirect:
        return QStringLiteral("refused-redirect");
    case Kind::ConnectTimeout:
        return QStringLiteral("connect-timeout");
    case Kind::IdleTimeout:
        return QStringLiteral("idle-timeout");
    case Kind::TotalTimeout:
        return QStringLiteral("total-timeout");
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

WriteFailure writeFailureOf(const std::exception &error) {
    const auto *http = dynamic_cast<const HttpClientError *>(&error);
    if (!http)
        return WriteFailure::Other;
    using Kind = HttpClientError::Kind;
    // Kinds without an answer are Transient. BadResponse is decided by its status below, and every
    // other kind is Other.
    switch (http->kind()) {
    case Kind::Connection:
    case Kind::Incomplete:
    case Kind::ConnectTimeout:
    case Kind::IdleTimeout:
    case Kind::TotalTimeout:
    case Kind::BadCertificate:
        return WriteFailure::Transient;
    case Kind::BadResponse:
        break;
    default:
        return WriteFailure::Other;
    }
    // For example, 503 or 429 gives Transient, 404 gives Refused, and 401 or a 3xx gives Other.
    const int status = http->statusCode().value_or(0);
    if (status == 408 || status == 429 || (status >= 500 && status <= 599))
        return WriteFailure::Transient;
    if (status >= 400 && status <= 499 && status != 401)
        return WriteFailure::Refused;
    return WriteFailure::Other;
}

QString backendMessage(const std::exception &error) {
    const auto *http = dynamic_cast<const HttpClientError *>(&error);
    // Anything other than an HttpClientError leaves the body empty and ends in errorText.
    const QByteArray body = http ? http->body().trimmed() : QByteArray();
    if (!body.isEmpty()) {
        try {
            const QCborValue value = json::parse(body);
            // toMap gives an empty map for a non-object, so an array or scalar body finds no
            // message.
            const QCborValue message = value.toMap().value(QStringLiteral("message"));
            if (message.isString() && !message.toString().trimmed().isEmpty())
                return message.toString().trimmed();
        } catch (const std::exception &) {
            // No JSON: perhaps plain text.
        }
        // The limit counts UTF-8 bytes of the trimmed body. A body starting with '<', '{' or '['
        // is taken as markup or JSON without a usable message, not plain text.
        constexpr qsizetype kLongestPlainMessage = 200;
        const QString text = QString::fromUtf8(body);
        if (body.size() <= kLongestPlainMessage && !body.startsWith('<') && !body.startsWith('{') &&
            !body.startsWith('['))
            return text;
    }
    return errorText(error);
}

} // namespace quorvel::app
