#include "app/core/records/sick_note.h"

#include "app/core/model/json_body.h"
#include "app/core/records/json_read.h"

namespace quorvel::app {

namespace {

enum Key { Id, AccountId, Start, End, Image, Status, kKeyCount };

constexpr json::BodyKey kKeys[kKeyCount] = {{"id"}, {"accountId"}, {"start"}, {"end"}, {"image"}, {"status"}};
constexpr json::KeyTable kTable{kKeys, kKeyCount};

SickNote make(const json::Field *f, json::TextPool *pool) {
    SickNote note;
    note.id = json::requiredText(f[Id], QLatin1String("id"));
    note.accountId = json::optionalText(f[AccountId], QLatin1String("accountId"), pool);
    note.start = records::requiredInstant(f[Start], QLatin1String("start"));
    note.end = records::requiredInstant(f[End], QLatin1String("end"));
    note.image = json::optionalText(f[Image], QLatin1String("image"));
    if (std::optional<QString> status = json::optionalText(f[Status], QLatin1String("status"), pool))
        note.status = std::move(*status);
    return note;
}

} // namespace

SickNote sickNoteFromJson(const QCborMap &json) {
    const records::TreeFields<kKeyCount> tree(json, kTable);
    return make(tree.fields, nullptr);
}

QList<SickNote> sickNotesFromJson(const QCborArray &json) {
    return records::readList(json, sickNoteFromJson);
}

SickNote sickNoteFromJsonBody(const QByteArray &body) {
    return json::recordFromBody(body, kTable, make, sickNoteFromJson);
}

QList<SickNote> sickNotesFromJsonBody(const QByteArray &body) {
    return json::recordsFromBody(body, kTable, make, sickNotesFromJson);
}

QCborMap sickNoteToJson(const SickNote &note) {
    QCborMap json;
    json.insert(QStringLiteral("id"), note.id);
    json.insert(QStringLiteral("start"), note.start.toMSecsSinceEpoch());
    json.insert(QStringLiteral("end"), note.end.toMSecsSinceEpoch());
    json.insert(QStringLiteral("status"), note.status);
    return json;
}

bool hasCertificate(const SickNote &note) {
    return note.image.has_value() && !note.image->isEmpty();
}

} // namespace quorvel::app
