/*
 * Defines the lcShells logging category under the name "quorvel.app.shells".
 */
#include "app/shells/shells_log.h"

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcShells, "quorvel.app.shells")

} // namespace quorvel::app
