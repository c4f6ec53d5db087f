#pragma once

#include "app/core/api/http_types.h"
#include "app/core/model/errors.h"

#include <optional>

namespace quorvel::app {

// The one error of the HTTP client: a failed connection, a connect or idle
// timeout, a status outside 200 to 299, a body past its limit, a refused
// certificate or address. It carries the request's
// method and path (never its query string or headers), the response when
// there was one, and the kind of failure. Its text form names the status, so
// callers may look for "401" in it; it never holds a header, token or body.
class HttpClientError : public Error {
public:
    enum class Kind {
        Connection,        // no connection, or it broke before the answer was complete
        ConnectTimeout,    // the connection (TLS included) was not open within the connect timeout
        IdleTimeout,       // no byte arrived within the idle timeout
        BadResponse,       // a status outside 200 to 299
        MalformedResponse, // a success status with a body that does not read as the JSON it declares
        ResponseTooLarge,  // the body went past its limit
        BadCertificate,    // the TLS handshake failed; such errors are never ignored
        RefusedUrl,        // a transfer address (or its redirect target) that is not allowed
        Cancelled,
        Unknown,
    };

    HttpClientError(Kind kind, QByteArray method, QString path,
                    std::optional<HttpResponse> response = std::nullopt);

    Kind kind() const { return m_kind; }
    const QByteArray &method() const { return m_method; }
    const QString &path() const { return m_path; } // without query string
    const std::optional<HttpResponse> &response() const { return m_response; }
    std::optional<int> statusCode() const;
    QByteArray body() const; // empty without a response

    static QString kindName(Kind kind);

private:
    Kind m_kind;
    QByteArray m_method;
    QString m_path;
    std::optional<HttpResponse> m_response;
};

} // namespace quorvel::app
