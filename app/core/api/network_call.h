#pragma once

#include "app/core/api/http_types.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace quorvel::app::detail {

// What bounds one exchange; see HttpClientOptions. Zero means none.
struct CallLimits {
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds idleTimeout{0};
    std::chrono::milliseconds totalTimeout{0};
    qint64 maxBodyBytes = 0;
    qint64 maxDownloadBytes = 0;
    std::function<bool(const QUrl &)> redirectRule; // empty: same origin only
};

// One exchange on the network, after the request steps: returns the
// response of a success status, throws HttpClientError otherwise (FileError
// when a download cannot be written).
QCoro::Task<HttpResponse> performCall(std::shared_ptr<QNetworkAccessManager> manager, HttpRequest request,
                                      QUrl url, CallLimits limits);

// The body of an answer as the caller reads it: the records of the request's
// body reader, or the tree (the body's text when it declares no JSON).
struct DecodedBody {
    QCborValue data;
    std::any records;
    bool malformed = false;     // a body that declares JSON and is none
    std::exception_ptr failure; // any other error of the body reader
};

// Bodies from this size on are read on a worker thread; a smaller one costs
// less than the hand-over.
inline constexpr qsizetype kWorkerBodyBytes = 64 * 1024;

// Reads `body` (see HttpRequest::readBody); `complete`: a success that
// arrived whole, whose records the reader may take. Off the calling thread
// from kWorkerBodyBytes on, with nothing shared: the bytes, the type and the
// reader are its own copies, and the result comes back as the task's value.
QCoro::Task<DecodedBody> decodeBody(QByteArray body, QByteArray contentType, ResponseType responseType,
                                    BodyReader readBody, bool complete);

// True for application/json, text/json and any type ending in +json; of
// types joined by commas, the last counts.
bool declaresJson(const QByteArray &contentType);

} // namespace quorvel::app::detail
