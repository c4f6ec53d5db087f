#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <optional>
#include <utility>

namespace quorvel::devserver {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// First value of a header, names compared without case; empty when absent.
QByteArray headerValue(const Headers &headers, QByteArrayView name);

// One request as the route handlers see it.
struct DevRequest {
    QByteArray method; // "GET", "POST", ...
    QString path;      // decoded, without query
    QUrlQuery query;
    Headers headers;
    QByteArray body;
    QStringList args; // the values of the route pattern's <...> segments, in order

    QByteArray header(QByteArrayView name) const { return headerValue(headers, name); }
    // The body as a JSON object; none when it is not one.
    std::optional<QJsonObject> jsonObject() const;
    // "Bearer <token>" -> "<token>"; empty otherwise.
    QString bearerToken() const;
};

struct DevResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    Headers headers; // beyond Content-Type and Content-Length

    static DevResponse json(const QJsonObject &object, int status = 200);
    static DevResponse json(const QJsonArray &array, int status = 200);
    // A JSON text exactly as given (malformed ones included).
    static DevResponse jsonText(QByteArray text, int status = 200);
    static DevResponse text(QByteArray text, int status = 200);
    static DevResponse empty(int status = 200);
    // {"message": ...} with the status.
    static DevResponse error(int status, const QString &message);
    // 401 with "WWW-Authenticate: Bearer".
    static DevResponse unauthorized();
};

using DevHandler = std::function<DevResponse(const DevRequest &request)>;

// What arrived, for tests: every request, whatever answered it.
struct RecordedRequest {
    QByteArray method;
    QString path;
    QString query; // encoded, without "?"
    Headers headers;
    QByteArray body;

    QByteArray header(QByteArrayView name) const { return headerValue(headers, name); }
    bool hasHeader(QByteArrayView name) const;
};

// A route pattern such as "/account/<id>": literal segments match exactly,
// each <name> segment matches one non-empty segment and is captured.
class RoutePattern {
public:
    explicit RoutePattern(const QString &pattern);
    // The captured segments, or none when the path does not match.
    std::optional<QStringList> match(const QStringList &segments) const;

private:
    QStringList m_segments;
};

// The decoded segments of an encoded path ("/a/b%2Fc" -> "a", "b/c").
QStringList pathSegments(const QByteArray &encodedPath);

} // namespace quorvel::devserver
