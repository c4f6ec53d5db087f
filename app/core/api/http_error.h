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
        Connection,        // no connection, or it broke before any answer came
        Incomplete,        // a success status whose body broke off before its end
        ConnectTimeout,    // the connection (TLS included) was not open within the connect timeout
        IdleTimeout,       // no byte arrived within the idle timeout
        TotalTimeout,      // the answer was not complete within the total timeout
        BadResponse,       // a status outside 200 to 299
        MalformedResponse, // a success status with a body that does not read as the JSON it declares
        ResponseTooLarge,  // the body went past its limit
        BadCertificate,    // the TLS handshake failed; such errors are never ignored
        RefusedUrl,        // a transfer address (or its redirect target) that is not allowed
        RefusedRedirect,   // a redirect to another origin, which a client with credentials never follows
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

// How a write that failed may end if it is sent again later, unchanged.
enum class WriteFailure {
    // No answer (no connection, a timeout, a refused handshake) or one that
    // asks to come back (408, 429, 5xx): worth keeping for later.
    Transient,
    // An answer in the 400s but 401, 408 and 429: the backend will not take
    // it as it is.
    Refused,
    // Anything else (a 401 among them, which signs out).
    Other,
};
WriteFailure writeFailureOf(const std::exception &error);

// What the backend said about a failed call: the text `message` of a JSON
// object body, else the body's trimmed text when it is short plain text,
// else the error's own text (errorText).
QString backendMessage(const std::exception &error);

} // namespace quorvel::app
