#pragma once

#include "app/core/api/http_types.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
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

// True for application/json, text/json and any type ending in +json; of
// types joined by commas, the last counts.
bool declaresJson(const QByteArray &contentType);

} // namespace quorvel::app::detail
