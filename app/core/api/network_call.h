#pragma once

#include "app/core/api/http_types.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace quorvel::app::detail {

// One exchange on the network, after the request steps: returns the
// response of a success status, throws HttpClientError otherwise (FileError
// when a download cannot be written).
QCoro::Task<HttpResponse> performCall(std::shared_ptr<QNetworkAccessManager> manager, HttpRequest request,
                                      QUrl url, std::chrono::milliseconds connectTimeout);

// True for application/json, text/json and any type ending in +json.
bool declaresJson(const QByteArray &contentType);

} // namespace quorvel::app::detail
