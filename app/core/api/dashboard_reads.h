#pragma once

// The employee dashboard's three reads. They are no endpoint methods of
// ApiService: the dashboard reads the paths itself, on the shared client, so
// they carry the base URL, the bearer token and the sign-out on 401 like
// every other request. These functions only name the paths and read each
// body into its record (app/core/records/dashboard.h); what the dashboard
// does with them is its own.

#include "app/core/records/dashboard.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

class ApiService;

// GET /company: the switches and the whole object (the company-settings
// copy). TypeError when the body is no object.
QCoro::Task<DashboardCompany> readDashboardCompany(ApiService &api);

// GET /dashboard: the figures and the object as received; none when the body
// is JSON null (nothing to apply, nothing to store). TypeError for any other
// body that is no object, or a figure of the wrong kind.
QCoro::Task<std::optional<DashboardFigures>> readDashboardFigures(ApiService &api);

// GET /dashboard/rank: the entries of `ranks` and that list as received;
// none when the body is null or its `ranks` is absent or null. TypeError when
// the body is neither null nor an object, `ranks` is no list or an entry
// cannot be read.
QCoro::Task<std::optional<DashboardRanking>> readDashboardRanking(ApiService &api);

} // namespace quorvel::app
