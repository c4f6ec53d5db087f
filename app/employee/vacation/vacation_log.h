#pragma once

#include <QLoggingCategory>

namespace quorvel::app {

// The employee's vacation planner and request form.
Q_DECLARE_LOGGING_CATEGORY(lcVacation)

} // namespace quorvel::app
