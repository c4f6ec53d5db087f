/*
 * Defines the lcAuth logging category under the name "quorvel.app.auth".
 */
#include "app/core/routing/auth_log.h"

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcAuth, "quorvel.app.auth")

} // namespace quorvel::app
