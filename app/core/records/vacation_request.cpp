#include "app/core/records/vacation_request.h"

#include "app/core/records/json_read.h"

namespace quorvel::app {

VacationRequest vacationRequestFromJson(const QCborMap &json)
{
    VacationRequest request;
    request.id = json::requireText(json, QStringLiteral("id"));
    request.accountId = json::optionalText(json, QStringLiteral("accountId"));
    request.start = records::requiredInstant(json, QStringLiteral("start"));
    request.end = records::requiredInstant(json, QStringLiteral("end"));
    request.duration = json::optionalInteger(json, QStringLiteral("duration")).value_or(0);
    if (std::optional<QString> type = json::optionalText(json, QStringLiteral("type")))
        request.type = std::move(*type);
    if (std::optional<QString> status = json::optionalText(json, QStringLiteral("status")))
        request.status = std::move(*status);
    json::optionalText(json, QStringLiteral("firstname"));
    json::optionalText(json, QStringLiteral("lastname"));
    return request;
}

QList<VacationRequest> vacationRequestsFromJson(const QCborArray &json)
{
    return records::readList(json, vacationRequestFromJson);
}

QCborMap vacationRequestToCacheJson(const VacationRequest &request)
{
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
