#pragma once

#include <QLoggingCategory>

namespace quorvel::app {

// The service entry form and its catalogue picker.
Q_DECLARE_LOGGING_CATEGORY(lcServiceEntry)

} // namespace quorvel::app
