#pragma once

#include <QLoggingCategory>

namespace quorvel::app {

// The service layer: requests, sign-out, base URL.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
// The HTTP client itself: TLS and transfer problems.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)

} // namespace quorvel::app
