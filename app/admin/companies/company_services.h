#pragma once

#include "app/core/model/account.h"
#include "app/core/records/company.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {
class ApiService;
}

namespace quorvel::app::admin {

// What the company page asks of the backend, as callables, so tests and the
// gallery hand in their own.
struct CompanyServices {
    std::function<QCoro::Task<QList<Company>>()> fetchCompanies;
    std::function<QCoro::Task<Company>(QString name)> createCompany;
    // The signed-in account, read on every redraw.
    std::function<std::optional<Account>()> signedInAccount;
};

// The services over the application's ApiService, which outlives every page.
CompanyServices apiCompanyServices(ApiService &api);

} // namespace quorvel::app::admin
