#pragma once

#include <QLoggingCategory>

namespace quorvel::app {

// The employee's own payslips. Download URLs never reach this category.
Q_DECLARE_LOGGING_CATEGORY(lcPayslips)

} // namespace quorvel::app
