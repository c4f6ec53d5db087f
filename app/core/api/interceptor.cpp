/*
 * Runs each step through its own SerialQueue. A missing step passes the request or error straight
 * on without queueing. Otherwise the call waits for its turn and keeps it across the step.
 */
#include "app/core/api/interceptor.h"

namespace quorvel::app {

QueuedInterceptor::QueuedInterceptor(RequestStep onRequest, ErrorStep onError)
    : m_onRequest(std::move(onRequest))
    , m_onError(std::move(onError)) {}

QCoro::Task<HttpRequest> QueuedInterceptor::handleRequest(HttpRequest request) {
    if (!m_onRequest)
        co_return request;
    SerialQueue::Awaiter waiting = m_requests.next();
    // `turn` stays alive until the step's task has finished and its result is passed on.
    SerialQueue::Turn turn = co_await waiting;
    QCoro::Task<HttpRequest> step = m_onRequest(std::move(request));
    HttpRequest passed = co_await std::move(step);
    co_return passed;
}

QCoro::Task<> QueuedInterceptor::handleError(HttpClientError error) {
    if (!m_onError)
        co_return;
    SerialQueue::Awaiter waiting = m_errors.next();
    SerialQueue::Turn turn = co_await waiting;
    QCoro::Task<> step = m_onError(std::move(error));
    co_await std::move(step);
}

} // namespace quorvel::app
