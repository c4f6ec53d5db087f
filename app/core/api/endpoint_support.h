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
// serviceEntriesFromJsonBody). The errors are those of reading the tree:
// a body that is no JSON fails the call as a malformed response; a response
// without a JSON body (another content type, no body at all) fails as a tree
// of the wrong kind, naming `expected` ("List" or "Map").
template <typename T> class BodyRead {
public:
    BodyRead(T (*read)(const QByteArray &), const char *expected)
        : m_read(read)
        , m_expected(expected) {}

    RequestOptions options() const {
        RequestOptions options;
        options.readBody = [state = m_state, read = m_read](const QByteArray &body) {
            try {
                state->records = read(body);
            } catch (const FormatError &) {
                // A value holding text that is no JSON (a company sent as
                // text) is the records' error; only the body's own is the
                // HTTP layer's.
                if (!isJsonText(body))
                    throw;
                state->failure = std::current_exception();
            }
        };
        return options;
    }

    T take(const HttpResponse &response) const {
        if (m_state->failure)
            std::rethrow_exception(m_state->failure);
        if (!m_state->records)
            throw TypeError::unexpected(QString::fromLatin1(m_expected), json::typeName(response.data),
                                        QStringLiteral("response"));
        return std::move(*m_state->records);
    }

private:
    struct State {
        std::optional<T> records;
        std::exception_ptr failure;
    };
    T (*m_read)(const QByteArray &);
    const char *m_expected;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// GET of a list of records, read with `read` (see BodyRead).
template <typename T>
QCoro::Task<T> getList(HttpClient &client, QString path, T (*read)(const QByteArray &)) {
    const BodyRead<T> reading(read, "List");
    QCoro::Task<HttpResponse> call = get(client, path, reading.options());
    const HttpResponse response = co_await std::move(call);
    co_return reading.take(response);
}

// GET of one record, read with `read` (see BodyRead).
template <typename T>
QCoro::Task<T> getObject(HttpClient &client, QString path, T (*read)(const QByteArray &)) {
    const BodyRead<T> reading(read, "Map");
    QCoro::Task<HttpResponse> call = get(client, path, reading.options());
    const HttpResponse response = co_await std::move(call);
    co_return reading.take(response);
}

// POST whose answer is one record, read with `read` (see BodyRead).
template <typename T>
QCoro::Task<T> postForObject(HttpClient &client, QString path, QCborMap body, T (*read)(const QByteArray &)) {
    const BodyRead<T> reading(read, "Map");
    QCoro::Task<HttpResponse> call = post(client, path, body, reading.options());
    const HttpResponse response = co_await std::move(call);
    co_return reading.take(response);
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
