#pragma once

// What the endpoint methods of ApiService share: path segments, instants,
// the URL and id rules, list reading. Internal to the service layer.

#include "app/core/api/http_client.h"
#include "app/core/api/http_types.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"

#include <qcoro/qcorotask.h>

#include <QCborArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <any>
#include <exception>
#include <memory>
#include <optional>

namespace quorvel::app::endpoint {

// Requests on the service's client.
QCoro::Task<HttpResponse> get(HttpClient &client, const QString &path);
QCoro::Task<HttpResponse> post(HttpClient &client, const QString &path, const QCborMap &body);
QCoro::Task<HttpResponse> get(HttpClient &client, const QString &path, RequestOptions options);
QCoro::Task<HttpResponse> post(HttpClient &client, const QString &path, const QCborMap &body,
                               RequestOptions options);

// Whether the bytes are one JSON text.
bool isJsonText(const QByteArray &body);

// Records read from a JSON body where the HTTP layer holds it, with no tree
// in between: `read` takes the body's bytes (for example
// serviceEntriesFromJsonBody) and may run on a worker thread; the records
// come back in the call's result. The errors are those of reading the tree:
// a body that is no JSON fails the call as a malformed response; a response
// without a JSON body (another content type, no body at all) fails as a tree
// of the wrong kind, naming `expected` ("List" or "Map").
template <typename T> struct BodyRead {
    // What the reader hands back: the records, or the records' own error.
    struct Outcome {
        std::optional<T> records;
        std::exception_ptr failure;
    };

    static RequestOptions options(T (*read)(const QByteArray &)) {
        RequestOptions options;
        options.readBody = [read](const QByteArray &body) -> std::any {
            try {
                return Outcome{read(body), nullptr};
            } catch (const FormatError &) {
                // A value holding text that is no JSON (a company sent as
                // text) is the records' error; only the body's own is the
                // HTTP layer's.
                if (!isJsonText(body))
                    throw;
                return Outcome{std::nullopt, std::current_exception()};
            }
        };
        return options;
    }

    static T take(HttpResponse &response, const char *expected) {
        Outcome *outcome = std::any_cast<Outcome>(&response.records);
        if (!outcome)
            throw TypeError::unexpected(QString::fromLatin1(expected), json::typeName(response.data),
                                        QStringLiteral("response"));
        if (outcome->failure)
            std::rethrow_exception(outcome->failure);
        return std::move(*outcome->records);
    }
};

// A GET or POST whose answer is read with `read` (see BodyRead).
template <typename T> QCoro::Task<T> readAnswer(QCoro::Task<HttpResponse> call, const char *expected) {
    HttpResponse response = co_await std::move(call);
    T records = BodyRead<T>::take(response, expected);
    co_return records;
}

// GET of a list of records, read with `read` (see BodyRead).
template <typename T>
QCoro::Task<T> getList(HttpClient &client, QString path, T (*read)(const QByteArray &)) {
    return readAnswer<T>(get(client, path, BodyRead<T>::options(read)), "List");
}

// GET of one record, read with `read` (see BodyRead).
template <typename T>
QCoro::Task<T> getObject(HttpClient &client, QString path, T (*read)(const QByteArray &)) {
    return readAnswer<T>(get(client, path, BodyRead<T>::options(read)), "Map");
}

// POST whose answer is one record, read with `read` (see BodyRead).
template <typename T>
QCoro::Task<T> postForObject(HttpClient &client, QString path, QCborMap body, T (*read)(const QByteArray &)) {
    return readAnswer<T>(post(client, path, body, BodyRead<T>::options(read)), "Map");
}

// One path segment: the text percent-encoded where it holds anything but
// unreserved characters, so "/", "?" or "#" in an id never change the path.
// ArgumentError for an empty id, which would address the collection instead.
QString segment(const QString &id, const QString &name);

// The URL rule: the text form of the response object's `url`; PlainError
// "Ungültige Response: url fehlt" when the data is no object or has no url.
QString requireUrl(const HttpResponse &response);

// The id rule of a created payslip: the text form of the object's `id`, else
// a non-empty plain text; PlainError "Ungültige Response: id fehlt" otherwise.
QString requireCreatedId(const HttpResponse &response);

// The response data as a JSON array (TypeError otherwise).
QCborArray requireList(const HttpResponse &response);

} // namespace quorvel::app::endpoint
