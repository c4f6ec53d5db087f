/*
 * Defines the sick-notes logging category under the name quorvel.app.sicknotes.
 */
#include "app/employee/sick_notes/sick_notes_log.h"

namespace quorvel::app {

Q_LOGGING_CATEGORY(lcSickNotes, "quorvel.app.sicknotes")

} // namespace quorvel::app
