#include "app/core/records/sick_note.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

SickNote sickNoteFromJson(const QCborMap &json)
{
    SickNote note;
    note.id = json::requireText(json, QStringLiteral("id"));
    note.accountId = json::optionalText(json, QStringLiteral("accountId"));
    note.start = records::requiredInstant(json, QStringLiteral("start"));
    note.end = records::requiredInstant(json, QStringLiteral("end"));
    note.image = json::optionalText(json, QStringLiteral("image"));
    if (std::optional<QString> status = json::optionalText(json, QStringLiteral("status")))
        note.status = std::move(*status);
    return note;
}

QList<SickNote> sickNotesFromJson(const QCborArray &json)
{
    return records::readList(json, sickNoteFromJson);
}

QCborMap sickNoteToJson(const SickNote &note)
{
    QCborMap json;
    json.insert(QStringLiteral("id"), note.id);
    json.insert(QStringLiteral("start"), note.start.toMSecsSinceEpoch());
    json.insert(QStringLiteral("end"), note.end.toMSecsSinceEpoch());
    json.insert(QStringLiteral("status"), note.status);
    return json;
}

bool hasCertificate(const SickNote &note)
{
    return note.image.has_value() && !note.image->isEmpty();
}

} // namespace quorvel::app
