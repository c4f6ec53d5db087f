#include "app/core/records/calendar_entry.h"

#include "app/core/model/json_body.h"
#include "app/core/records/json_read.h"

namespace quorvel::app {

namespace {

enum Key { Id, Start, End, Type, Title, Bae, kKeyCount };

constexpr json::BodyKey kKeys[kKeyCount] = {{"id"}, {"start"}, {"end"}, {"type"}, {"title"}, {"bae"}};
constexpr json::KeyTable kTable{kKeys, kKeyCount};

CalendarEntry make(const json::Field *f, json::TextPool *pool) {
    json::requiredText(f[Id], QLatin1String("id"), pool);
    CalendarEntry entry;
    entry.start = records::requiredInstant(f[Start], QLatin1String("start"));
    entry.end = records::requiredInstant(f[End], QLatin1String("end"));
    if (std::optional<QString> type = json::optionalText(f[Type], QLatin1String("type"), pool))
        entry.type = std::move(*type);
    if (std::optional<QString> title = json::optionalText(f[Title], QLatin1String("title"), pool))
        entry.title = std::move(*title);
    entry.bae = json::optionalTruncated(f[Bae], QLatin1String("bae"));
    return entry;
}

} // namespace

CalendarEntry calendarEntryFromJson(const QCborMap &json) {
    const records::TreeFields<kKeyCount> tree(json, kTable);
    return make(tree.fields, nullptr);
}

QList<CalendarEntry> calendarEntriesFromJson(const QCborArray &json) {
    return records::readList(json, calendarEntryFromJson);
}

CalendarEntry calendarEntryFromJsonBody(const QByteArray &body) {
    return json::recordFromBody(body, kTable, make, calendarEntryFromJson);
}

QList<CalendarEntry> calendarEntriesFromJsonBody(const QByteArray &body) {
    return json::recordsFromBody(body, kTable, make, calendarEntriesFromJson);
}

} // namespace quorvel::app
