/*
 * Request and response helpers for the development server. DevRequest reads headers, a JSON body
 * and a bearer token, and DevResponse's factories fill in status, content type and body.
 * pathSegments splits an encoded path once per request, and each RoutePattern then tests those
 * segments in turn. Captured placeholder values come back in the order the pattern lists them.
 */
#include "devserver/dev_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace quorvel::devserver {

// Scans in list order, so with a repeated header the first one wins. A missing name gives an empty
// array, which looks the same as a header that is present but empty.
QByteArray headerValue(const Headers &headers, QByteArrayView name) {
    for (const auto &header : headers) {
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

std::optional<QJsonObject> DevRequest::jsonObject() const {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Checks the parse error as well as the type, so a JSON array or scalar, an empty body and a
    // malformed body all give none.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString DevRequest::bearerToken() const {
    const QByteArray value = header("Authorization");
    // The prefix check is case-sensitive and needs exactly one space. "bearer abc" or a bare
    // "Bearer" gives an empty token, which signedInAccount treats as signed out.
    if (!value.startsWith("Bearer "))
        return {};
    // Skips the seven bytes of "Bearer ", so "Bearer abc" gives "abc". Any trailing whitespace is
    // kept.
    return QString::fromUtf8(value.mid(7));
}

DevResponse DevResponse::json(const QJsonObject &object, int status) {
    return jsonText(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}

DevResponse DevResponse::json(const QJsonArray &array, int status) {
    return jsonText(QJsonDocument(array).toJson(QJsonDocument::Compact), status);
}

DevResponse DevResponse::jsonText(QByteArray text, int status) {
    return DevResponse{status, QByteArrayLiteral("application/json"), std::move(text), {}};
}

DevResponse DevResponse::text(QByteArray text, int status) {
    return DevResponse{status, QByteArrayLiteral("text/plain; charset=utf-8"), std::move(text), {}};
}

DevResponse DevResponse::empty(int status) {
    // With no content type, the writer omits Content-Type and sends only Content-Length 0.
    return DevResponse{status, {}, {}, {}};
}

DevResponse DevResponse::error(int status, const QString &message) {
    return json(QJsonObject{{QStringLiteral("message"), message}}, status);
}

DevResponse DevResponse::unauthorized() {
    DevResponse response = error(401, QStringLiteral("Unauthorized"));
    // Appended after error() has built the JSON body, so the 401 carries both the message and the
    // challenge header.
    response.headers.append({QByteArrayLiteral("WWW-Authenticate"), QByteArrayLiteral("Bearer")});
    return response;
}

bool RecordedRequest::hasHeader(QByteArrayView name) const {
    for (const auto &header : headers) {
        if (QByteArrayView(header.first).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

RoutePattern::RoutePattern(const QString &pattern)
    : m_segments(pattern.split(u'/', Qt::SkipEmptyParts)) {}

std::optional<QStringList> RoutePattern::match(const QStringList &segments) const {
    // The counts must agree exactly: "/account/<id>" has two segments, so "/account" or
    // "/account/1/x" fails before any comparison.
    if (segments.size() != m_segments.size())
        return std::nullopt;
    QStringList captured;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &wanted = m_segments[i];
        // A segment is a placeholder only when it both starts with '<' and ends with '>'. The name
        // inside is never read; only the position matters.
        if (wanted.startsWith(u'<') && wanted.endsWith(u'>')) {
            // Empty segments come from doubled or trailing slashes, so "/account/" never captures
            // an empty id.
            if (segments[i].isEmpty())
                return std::nullopt;
            captured.append(segments[i]);
        } else if (wanted != segments[i]) {
            return std::nullopt;
        }
    }
    return captured;
}

QStringList pathSegments(const QByteArray &encodedPath) {
    // Empty segments stay: "//auth/me" must not match "/auth/me".
    QList<QByteArray> parts = encodedPath.split('/');
    // Only the empty piece before the leading slash is dropped. "/a/" gives "a" and "", and
    // "//auth/me" gives "", "auth", "me".
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    QStringList segments;
    // Decoding runs after splitting, so an encoded %2F stays inside its segment instead of
    // splitting it.
    for (const QByteArray &part : parts)
        segments.append(QUrl::fromPercentEncoding(part));
    return segments;
}

} // namespace quorvel::devserver
