#pragma once

// Shared by the endpoint tests: the backend per test with its clock on a
// fixed day, and a few helpers for tasks and expected failures.

#include "app/core/api/api_service.h"
#include "devserver/sample_data.h"
#include "tests/support/api_backend.h"
#include "tests/support/await.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace quorvel::test {

// A Wednesday in March 2025: the sample's days cross the change to summer
// time on the 30th, and its vacations reach into April.
inline const QDate kSampleToday(2025, 3, 12);

inline QString latin1(const char *text) {
    return QString::fromLatin1(text);
}

// Any endpoint call on the given service, its result dropped.
using EndpointCall = std::function<QCoro::Task<>(app::ApiService &api)>;

template <typename T> QCoro::Task<> dropResult(QCoro::Task<T> task) {
    T result = co_await std::move(task);
    Q_UNUSED(result);
}
inline QCoro::Task<> dropResult(QCoro::Task<> task) {
    co_await std::move(task);
}

// The error the task fails with; throws when it succeeds or fails otherwise.
template <typename Error, typename T> Error expectFailure(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const Error &error) {
        return error;
    }
    throw std::runtime_error("the call did not fail as expected");
}

class EndpointBackend {
public:
    EndpointBackend() { backend.server.data().setToday(kSampleToday); }
    ApiBackend backend;
    devserver::DevServer &server() { return backend.server; }
};

} // namespace quorvel::test

Q_DECLARE_METATYPE(quorvel::test::EndpointCall)
