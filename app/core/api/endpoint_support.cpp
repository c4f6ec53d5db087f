/*
 * Holds the non-template helpers behind the endpoint methods. Thin wrappers send GET and POST on
 * the client they are given, and a check tells whether bytes form one JSON text. The remaining
 * helpers apply the rules for path segments, returned URLs, created ids and lists.
 */
#include "app/core/api/endpoint_support.h"

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_body.h"
#include "app/core/model/json_read.h"

#include <QUrl>

namespace quorvel::app::endpoint {

namespace {

// A key whose value is null counts as absent, as everywhere in the readers.
std::optional<QCborValue> presentField(const QCborValue &data, const QString &key) {
    // Data that is not a map, such as a list or plain text, has no fields; requireUrl and
    // requireCreatedId then fail.
    if (!data.isMap())
        return std::nullopt;
    return json::field(data.toMap(), key);
}

} // namespace

QCoro::Task<HttpResponse> get(HttpClient &client, const QString &path) {
    return client.get(path);
}

QCoro::Task<HttpResponse> post(HttpClient &client, const QString &path, const QCborMap &body) {
    return client.post(path, RequestBody(body));
}

QCoro::Task<HttpResponse> get(HttpClient &client, const QString &path, RequestOptions options) {
    return client.get(path, std::move(options));
}

QCoro::Task<HttpResponse> post(HttpClient &client, const QString &path, const QCborMap &body,
                               RequestOptions options) {
    return client.post(path, RequestBody(body), std::move(options));
}

bool isJsonText(const QByteArray &body) {
    try {
        // Only a FormatError turns into false; any other exception from the check propagates.
        json::checkJsonText(body);
        return true;
    } catch (const FormatError &) {
        return false;
    }
}

QString segment(const QString &id, const QString &name) {
    if (id.isEmpty())
        throw ArgumentError(name, QStringLiteral("Must not be empty"), id);
    // Everything except unreserved characters is encoded, so "a/b" becomes "a%2Fb".
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString requireUrl(const HttpResponse &response) {
    const std::optional<QCborValue> url = presentField(response.data, QStringLiteral("url"));
    if (!url)
        throw PlainError(QStringLiteral("Ungültige Response: url fehlt"));
    return json::textForm(*url);
}

QString requireCreatedId(const HttpResponse &response) {
    // An object's id comes first. Failing that, plain non-empty text data such as "p-17" is
    // returned as it stands. An empty string or any other shape throws.
    if (const std::optional<QCborValue> id = presentField(response.data, QStringLiteral("id")))
        return json::textForm(*id);
    if (response.data.isString() && !response.data.toString().isEmpty())
        return response.data.toString();
    throw PlainError(QStringLiteral("Ungültige Response: id fehlt"));
}

QCborArray requireList(const HttpResponse &response) {
    return json::requireList(response.data, QStringLiteral("response"));
}

} // namespace quorvel::app::endpoint
