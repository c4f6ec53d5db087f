/*
 * Reads calendar entries from CBOR maps through records::Fields, keeping the struct's defaults for
 * an absent type or title and leaving bae empty when absent.
 */
#include "app/core/records/calendar_entry.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

CalendarEntry calendarEntryFromJson(const QCborMap &json) {
    const records::Fields fields(json);
    // The id is checked so a malformed record throws, but its value is discarded.
    fields.requiredText(QLatin1String("id"));
    CalendarEntry entry;
    entry.start = fields.requiredInstant(QLatin1String("start"));
    entry.end = fields.requiredInstant(QLatin1String("end"));
    if (std::optional<QString> type = fields.optionalText(QLatin1String("type")))
        entry.type = std::move(*type);
    if (std::optional<QString> title = fields.optionalText(QLatin1String("title")))
        entry.title = std::move(*title);
    entry.bae = fields.optionalTruncated(QLatin1String("bae"));
    return entry;
}

QList<CalendarEntry> calendarEntriesFromJson(const QCborArray &json) {
    return records::readList(json, calendarEntryFromJson);
}

} // namespace quorvel::app
