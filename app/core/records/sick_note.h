#pragma once

#include "app/core/model/instant.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// A reported sick period with an optional certificate.
struct SickNote {
    QString id;
    std::optional<QString> accountId;
    Instant start;
    Instant end;
    std::optional<QString> image; // a certificate reference: web address or inline image data
    QString status = QStringLiteral("NEW");

    friend bool operator==(const SickNote &, const SickNote &) = default;
};

// Throws TypeError or RangeError.
SickNote sickNoteFromJson(const QCborMap &json);
QList<SickNote> sickNotesFromJson(const QCborArray &json);
// The same, straight from the bytes of a body (app/core/model/json_body.h):
// one object, or a list of them. Also FormatError for text that is no JSON.
SickNote sickNoteFromJsonBody(const QByteArray &body);
QList<SickNote> sickNotesFromJsonBody(const QByteArray &body);

// The cache form, which is the JSON form of a sick note wherever one is
// written: id, start, end, status in this order (QCborMap keeps it);
// accountId and image are not written.
QCborMap sickNoteToJson(const SickNote &note);

bool hasCertificate(const SickNote &note);

} // namespace quorvel::app
