/*
 * Defines the lcPayslips logging category as "quorvel.app.payslips".
 */
#include "app/employee/payslips/payslips_log.h"

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcPayslips, "quorvel.app.payslips")

} // namespace quorvel::app
