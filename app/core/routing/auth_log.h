#pragma once

#include <QLoggingCategory>

namespace quorvel::app {

// The start-up routing: token gate, account stage, chosen shell.
Q_DECLARE_LOGGING_CATEGORY(lcAuth)

} // namespace quorvel::app
