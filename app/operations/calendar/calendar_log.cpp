/*
 * Defines the lcCalendar logging category for the calendar code.
 */
#include "app/operations/calendar/calendar_log.h"

Q_LOGGING_CATEGORY(lcCalendar, "quorvel.calendar")
