/*
 * Reads vacation requests from parsed JSON and writes their cache form. A missing or wrongly typed
 * id, start or end fails the read through records::Fields. A missing duration, type or status
 * falls back to 0, "Urlaub" and "PENDING". The cache writer emits the six fields the reader needs
 * to rebuild a request and leaves accountId out.
 */
#include "app/core/records/vacation_request.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

VacationRequest vacationRequestFromJson(const QCborMap &json) {
    const records::Fields fields(json);
    VacationRequest request;
    request.id = fields.requiredText(QLatin1String("id"));
    request.accountId = fields.optionalText(QLatin1String("accountId"));
    request.start = fields.requiredInstant(QLatin1String("start"));
    request.end = fields.requiredInstant(QLatin1String("end"));
    // A missing duration counts as zero days.
    request.duration = fields.optionalInteger(QLatin1String("duration")).value_or(0);
    if (std::optional<QString> type = fields.optionalText(QLatin1String("type")))
        request.type = std::move(*type);
    if (std::optional<QString> status = fields.optionalText(QLatin1String("status")))
        request.status = std::move(*status);
    // The results are dropped. The calls only make a present firstname or lastname of another kind
    // throw, like any other field.
    fields.optionalText(QLatin1String("firstname"));
    fields.optionalText(QLatin1String("lastname"));
    return request;
}

QList<VacationRequest> vacationRequestsFromJson(const QCborArray &json) {
    return records::readList(json, vacationRequestFromJson);
}

// Instants go out as epoch milliseconds; a round trip through vacationRequestFromJson loses only
// accountId, which comes back as none.
QCborMap vacationRequestToCacheJson(const VacationRequest &request) {
    QCborMap json;
    json.insert(QStringLiteral("id"), request.id);
    json.insert(QStringLiteral("start"), request.start.toMSecsSinceEpoch());
    json.insert(QStringLiteral("end"), request.end.toMSecsSinceEpoch());
    json.insert(QStringLiteral("duration"), request.duration);
    json.insert(QStringLiteral("type"), request.type);
    json.insert(QStringLiteral("status"), request.status);
    return json;
}

} // namespace quorvel::app
