/*
 * Case-insensitive helpers for ordered header lists, POST body construction and path redaction for
 * logs and error texts.
 */
#include "app/core/api/http_types.h"

#include "app/core/model/json.h"

#include <QUrl>

namespace quorvel::app {

namespace {
bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

std::optional<QByteArray> headerValue(const HttpHeaders &headers, QByteArrayView name) {
    for (const HttpHeader &header : headers) {
        if (sameName(header.first, name))
            return header.second;
    }
    return std::nullopt;
}

// For example, [(Accept,a),(X,1),(x,2)] with set("X","3") finds index 1, removes both, and gives
// [(Accept,a),(X,3)]. Every removed entry sits at or after that index, so inserting there stays
// valid.
void setHeader(HttpHeaders &headers, const QByteArray &name, const QByteArray &value) {
    qsizetype at = -1;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (sameName(headers[i].first, name)) {
            at = i;
            break;
        }
    }
    removeHeader(headers, name);
    if (at < 0)
        headers.append({name, value});
    else
        headers.insert(at, {name, value});
}

void removeHeader(HttpHeaders &headers, QByteArrayView name) {
    headers.removeIf([name](const HttpHeader &header) { return sameName(header.first, name); });
}

RequestBody::RequestBody(const QCborMap &map)
    : m_bytes(json::write(map)) {}

RequestBody RequestBody::jsonText(const QString &text) {
    RequestBody body;
    // The text is sent as given, with no check that it is JSON.
    body.m_bytes = text.toUtf8();
    return body;
}

QString HttpRequest::safePath() const {
    return redactedPath(path);
}

// An absolute URL is stripped by QUrl. Any other text is cut at its first '?' or '#', so "/a?b#c"
// gives "/a".
QString redactedPath(const QString &pathOrUrl) {
    const QUrl url(pathOrUrl);
    if (url.isValid() && !url.scheme().isEmpty())
        return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
    qsizetype end = pathOrUrl.size();
    for (const QChar stop : {u'?', u'#'}) {
        const qsizetype at = pathOrUrl.indexOf(stop);
        if (at >= 0)
            end = std::min(end, at);
    }
    return pathOrUrl.left(end);
}

} // namespace quorvel::app
