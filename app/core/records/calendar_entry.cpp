#include "app/core/records/calendar_entry.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

CalendarEntry calendarEntryFromJson(const QCborMap &json)
{
    json::requireText(json, QStringLiteral("id"));
    CalendarEntry entry;
    entry.start = records::requiredInstant(json, QStringLiteral("start"));
    entry.end = records::requiredInstant(json, QStringLiteral("end"));
    if (std::optional<QString> type = json::optionalText(json, QStringLiteral("type")))
        entry.type = std::move(*type);
    if (std::optional<QString> title = json::optionalText(json, QStringLiteral("title")))
        entry.title = std::move(*title);
    entry.bae = json::optionalTruncatedNumber(json, QStringLiteral("bae"));
    return entry;
}

QList<CalendarEntry> calendarEntriesFromJson(const QCborArray &json)
{
    return records::readList(json, calendarEntryFromJson);
}

} // namespace quorvel::app
