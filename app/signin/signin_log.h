#pragma once

#include <QLoggingCategory>

namespace quorvel::app {

// The sign-in pages. Codes and tokens never reach this category.
Q_DECLARE_LOGGING_CATEGORY(lcSignIn)

} // namespace quorvel::app
