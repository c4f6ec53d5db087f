#pragma once

#include <QLoggingCategory>

namespace quorvel::app {

// The employee's own sick notes and the sick report. Upload URLs never reach this category.
Q_DECLARE_LOGGING_CATEGORY(lcSickNotes)

} // namespace quorvel::app
