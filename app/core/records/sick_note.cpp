/*
 * Converts sick notes between parsed JSON and SickNote. The id, start and end are required,
 * accountId and image stay optional, and a missing status keeps the default NEW. The writer emits
 * only the four cache fields, with instants as epoch milliseconds.
 */
#include "app/core/records/sick_note.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

SickNote sickNoteFromJson(const QCborMap &json) {
    const records::Fields fields(json);
    SickNote note;
    note.id = fields.requiredText(QLatin1String("id"));
    note.accountId = fields.optionalText(QLatin1String("accountId"));
    note.start = fields.requiredInstant(QLatin1String("start"));
    note.end = fields.requiredInstant(QLatin1String("end"));
    note.image = fields.optionalText(QLatin1String("image"));
    // Only a status that is present as text replaces the default.
    if (std::optional<QString> status = fields.optionalText(QLatin1String("status")))
        note.status = std::move(*status);
    return note;
}

QList<SickNote> sickNotesFromJson(const QCborArray &json) {
    return records::readList(json, sickNoteFromJson);
}

// A note written here and read back loses accountId and image, which come back as none.
QCborMap sickNoteToJson(const SickNote &note) {
    QCborMap json;
    json.insert(QStringLiteral("id"), note.id);
    json.insert(QStringLiteral("start"), note.start.toMSecsSinceEpoch());
    json.insert(QStringLiteral("end"), note.end.toMSecsSinceEpoch());
    json.insert(QStringLiteral("status"), note.status);
    return json;
}

// An image that is present but empty counts as no certificate.
bool hasCertificate(const SickNote &note) {
    return note.image.has_value() && !note.image->isEmpty();
}

} // namespace quorvel::app
