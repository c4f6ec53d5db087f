#pragma once

// What the endpoint methods of ApiService share: path segments, instants,
// the URL and id rules, list reading. Internal to the service layer.

#include "app/core/api/http_client.h"
#include "app/core/api/http_types.h"

#include <qcoro/qcorotask.h>

#include <QCborArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace quorvel::app::endpoint {

// Requests on the service's client.
QCoro::Task<HttpResponse> get(HttpClient &client, const QString &path);
QCoro::Task<HttpResponse> post(HttpClient &client, const QString &path, const QCborMap &body);

// One path segment: the text percent-encoded where it holds anything but
// unreserved characters, so "/", "?" or "#" in an id never change the path.
// ArgumentError for an empty id, which would address the collection instead.
QString segment(const QString &id, const QString &name);

// Milliseconds since the epoch; ArgumentError for an invalid date-time.
qint64 millis(const QDateTime &instant, const QString &name);

// The URL rule: the text form of the response object's `url`; PlainError
// "Ungültige Response: url fehlt" when the data is no object or has no url.
QString requireUrl(const HttpResponse &response);

// The id rule of a created payslip: the text form of the object's `id`, else
// a non-empty plain text; PlainError "Ungültige Response: id fehlt" otherwise.
QString requireCreatedId(const HttpResponse &response);

// The response data as a JSON array (TypeError otherwise).
QCborArray requireList(const HttpResponse &response);

} // namespace quorvel::app::endpoint
