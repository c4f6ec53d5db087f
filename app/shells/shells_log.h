#pragma once

#include <QLoggingCategory>

namespace quorvel::app {

// The two shells and their navigation.
Q_DECLARE_LOGGING_CATEGORY(lcShells)

} // namespace quorvel::app
