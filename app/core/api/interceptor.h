#pragma once

#include "app/core/api/http_error.h"
#include "app/core/api/http_types.h"
#include "app/core/api/serial_queue.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app {

// An interceptor whose request step and error step each handle one request
// (one error) at a time, in arrival order: the next waits until the previous
// one was passed on. The request step passes the (changed) request on by
// returning it, or fails the request by throwing. The error step passes the
// error on by returning; the caller then fails with that error.
//
// Steps are plain functions or capture-free lambdas: a coroutine lambda's
// captures would not outlive its first suspension.
class QueuedInterceptor {
public:
    using RequestStep = std::function<QCoro::Task<HttpRequest>(HttpRequest request)>;
    using ErrorStep = std::function<QCoro::Task<>(HttpClientError error)>;

    QueuedInterceptor(RequestStep onRequest, ErrorStep onError);

    QCoro::Task<HttpRequest> handleRequest(HttpRequest request);
    QCoro::Task<> handleError(HttpClientError error);

private:
    RequestStep m_onRequest;
    ErrorStep m_onError;
    SerialQueue m_requests;
    SerialQueue m_errors;
};

} // namespace quorvel::app
