#pragma once

#include "app/core/model/instant.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// A requested vacation period.
struct VacationRequest {
    QString id;
    std::optional<QString> accountId;
    Instant start;
    Instant end;
    qint64 duration = 0; // days
    QString type = QStringLiteral("Urlaub");
    QString status = QStringLiteral("PENDING");

    friend bool operator==(const VacationRequest &, const VacationRequest &) = default;
};

// Throws TypeError or RangeError. firstname and lastname must be texts when
// present; their values are not kept.
VacationRequest vacationRequestFromJson(const QCborMap &json);
QList<VacationRequest> vacationRequestsFromJson(const QCborArray &json);
// The same, straight from the bytes of a body (app/core/model/json_body.h):
// one object, or a list of them. Also FormatError for text that is no JSON.
VacationRequest vacationRequestFromJsonBody(const QByteArray &body);
QList<VacationRequest> vacationRequestsFromJsonBody(const QByteArray &body);

// One element of the vacation copy: id, start, end, duration, type, status in
// this order; read back with vacationRequestFromJson.
QCborMap vacationRequestToCacheJson(const VacationRequest &request);

} // namespace quorvel::app
