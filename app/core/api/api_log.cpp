/*
 * Defines the service-layer and HTTP-client logging categories that the header declares.
 */
#include "app/core/api/api_log.h"

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcApi, "quorvel.api")
Q_LOGGING_CATEGORY(lcHttp, "quorvel.http")

} // namespace quorvel::app
