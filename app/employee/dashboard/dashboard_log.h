/*
 * Declares the lcDashboard logging category so that every dashboard file can log under one name.
 */
#pragma once

#include <QLoggingCategory>

namespace quorvel::app {
Q_DECLARE_LOGGING_CATEGORY(lcDashboard)
}
