/*
 * Defines the logging category of the sign-in pages.
 */
#include "app/signin/signin_log.h"

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcSignIn, "quorvel.app.signin")

} // namespace quorvel::app
