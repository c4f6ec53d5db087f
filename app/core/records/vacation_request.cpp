#include "app/core/records/vacation_request.h"

#include "app/core/model/json_body.h"
#include "app/core/records/json_read.h"

namespace quorvel::app {

namespace {

enum Key { Id, AccountId, Start, End, Duration, Type, Status, Firstname, Lastname, kKeyCount };

constexpr json::BodyKey kKeys[kKeyCount] = {{"id"},   {"accountId"}, {"start"},     {"end"},     {"duration"},
                                            {"type"}, {"status"},    {"firstname"}, {"lastname"}};
constexpr json::KeyTable kTable{kKeys, kKeyCount};

VacationRequest make(const json::Field *f, json::TextPool *pool) {
    VacationRequest request;
    request.id = json::requiredText(f[Id], QLatin1String("id"));
    request.accountId = json::optionalText(f[AccountId], QLatin1String("accountId"), pool);
    request.start = records::requiredInstant(f[Start], QLatin1String("start"));
    request.end = records::requiredInstant(f[End], QLatin1String("end"));
    request.duration = json::optionalInteger(f[Duration], QLatin1String("duration")).value_or(0);
    if (std::optional<QString> type = json::optionalText(f[Type], QLatin1String("type"), pool))
        request.type = std::move(*type);
    if (std::optional<QString> status = json::optionalText(f[Status], QLatin1String("status"), pool))
        request.status = std::move(*status);
    // Only their kind is checked.
    json::optionalText(f[Firstname], QLatin1String("firstname"), pool);
    json::optionalText(f[Lastname], QLatin1String("lastname"), pool);
    return request;
}

} // namespace

VacationRequest vacationRequestFromJson(const QCborMap &json) {
    const records::TreeFields<kKeyCount> tree(json, kTable);
    return make(tree.fields, nullptr);
}

QList<VacationRequest> vacationRequestsFromJson(const QCborArray &json) {
    return records::readList(json, vacationRequestFromJson);
}

VacationRequest vacationRequestFromJsonBody(const QByteArray &body) {
    return json::recordFromBody(body, kTable, make, vacationRequestFromJson);
}

QList<VacationRequest> vacationRequestsFromJsonBody(const QByteArray &body) {
    return json::recordsFromBody(body, kTable, make, vacationRequestsFromJson);
}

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
