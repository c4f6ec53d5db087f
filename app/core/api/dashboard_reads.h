#pragma once

// The employee dashboard's three reads. They are no endpoint methods of
// ApiService: the dashboard reads the paths itself, on the shared client, so
// they carry the base URL, the bearer token and the sign-out on 401 like
// every other request. These functions only name the paths and give each
// body the shape the dashboard reads; what it does with them is its own.

#include <QCborArray>
#include <QCborMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

class ApiService;

// GET /company: the whole object (feature flags, and the company-settings
// copy). TypeError when the body is no object.
QCoro::Task<QCborMap> readDashboardCompany(ApiService &api);

// GET /dashboard: the object with currentProvision, lastProvision and date;
// none when the body is JSON null (nothing to apply, nothing to store).
// TypeError for any other body that is no object.
QCoro::Task<std::optional<QCborMap>> readDashboardFigures(ApiService &api);

// GET /dashboard/rank: the list `ranks`; none when the body is null or its
// `ranks` is absent or null. TypeError when the body is neither null nor an
// object, or `ranks` is no list.
QCoro::Task<std::optional<QCborArray>> readDashboardRanking(ApiService &api);

} // namespace quorvel::app
