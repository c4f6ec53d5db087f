/*
 * Builds CompanyServices whose callables forward to one ApiService captured by reference, so that
 * service must outlive every copy of these callables.
 */
#include "app/admin/companies/company_services.h"

#include "app/core/api/api_service.h"

namespace quorvel::app::admin {

CompanyServices apiCompanyServices(ApiService &api) {
    CompanyServices services;
    services.fetchCompanies = [&api]() {
        return api.fetchAdminCompanies();
    };
    services.createCompany = [&api](QString name) {
        return api.createCompany(std::move(name));
    };
    services.signedInAccount = [&api]() {
        return api.currentAccount().value();
    };
    return services;
}

} // namespace quorvel::app::admin
