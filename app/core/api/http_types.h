#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QString>

#include <any>
#include <functional>
#include <optional>
#include <utility>

namespace quorvel::app {

using HttpHeader = std::pair<QByteArray, QByteArray>;
using HttpHeaders = QList<HttpHeader>;

// Header names compare without regard to case.
std::optional<QByteArray> headerValue(const HttpHeaders &headers, QByteArrayView name);
// Replaces every header of that name by one at the first one's place (or at the end).
void setHeader(HttpHeaders &headers, const QByteArray &name, const QByteArray &value);
void removeHeader(HttpHeaders &headers, QByteArrayView name);

enum class ResponseType {
    Json,  // JSON when the response declares JSON, the body text otherwise
    Plain, // always the body text
};

// Reads the JSON body of a success straight into what the caller wants, in
// place of the tree in HttpResponse::data (which then stays undefined); what
// it returns is HttpResponse::records. It may run on a worker thread: it
// reads the bytes it is given and touches nothing else. A FormatError from it
// fails the call as a malformed response; any other error reaches the caller
// as it is.
using BodyReader = std::function<std::any(const QByteArray &body)>;

// Per-request options: headers here are added to the client's default
// headers and replace a default header of the same name.
struct RequestOptions {
    HttpHeaders headers;
    ResponseType responseType = ResponseType::Json;
    BodyReader readBody; // JSON responses only
};

// The body of a POST: none at all, a map written as JSON in its key order,
// or a JSON text sent as it is. A body goes with "Content-Type:
// application/json" unless the headers name another type.
class RequestBody {
public:
    RequestBody() = default;
    RequestBody(const QCborMap &map); // NOLINT: a map is the usual body
    static RequestBody jsonText(const QString &text);

    bool isEmpty() const { return !m_bytes.has_value(); }
    const std::optional<QByteArray> &bytes() const { return m_bytes; }

private:
    std::optional<QByteArray> m_bytes;
};

// One request as the interceptors see it; they may change it.
struct HttpRequest {
    QByteArray method;
    QString baseUrl;                // the client's base URL when the request was made
    QString path;                   // relative path or absolute URL, as the caller gave it
    HttpHeaders headers;            // default headers, then the request's own
    std::optional<QByteArray> body; // none: no body at all
    ResponseType responseType = ResponseType::Json;
    BodyReader readBody;
    QString downloadPath; // non-empty: the body goes into this file

    std::optional<QByteArray> header(QByteArrayView name) const { return headerValue(headers, name); }
    void setHeader(const QByteArray &name, const QByteArray &value) { app::setHeader(headers, name, value); }
    // The path without query string, fragment and user info: safe for logs and error texts.
    QString safePath() const;
};

struct HttpResponse {
    int statusCode = 0;
    // Objects as QCborMap with text keys, arrays as QCborArray, numbers,
    // texts, flags and null as themselves (see app/core/model/json.h); the
    // body text when the response is not JSON or was read as plain text.
    QCborValue data;
    std::any records; // what the request's body reader returned, when it read the body
    QByteArray body;
    HttpHeaders headers;

    std::optional<QByteArray> header(QByteArrayView name) const { return headerValue(headers, name); }
};

// The text of a path or URL without query string, fragment and user info.
QString redactedPath(const QString &pathOrUrl);

} // namespace quorvel::app
