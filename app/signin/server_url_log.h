#pragma once

#include <QLoggingCategory>

namespace quorvel::app {

// The hidden base-URL switch. The access code never reaches this category.
Q_DECLARE_LOGGING_CATEGORY(lcServerUrl)

} // namespace quorvel::app
