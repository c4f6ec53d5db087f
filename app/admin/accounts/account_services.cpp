#include "app/admin/accounts/account_services.h"

#include "app/core/api/api_service.h"

namespace quorvel::app::admin {

AccountServices apiAccountServices() {
    AccountServices services;
    services.fetchAccounts = []() {
        return ApiService::fetchAccounts();
    };
    services.createAccount = [](AccountDraft d) {
        return ApiService::createAccount(d.firstname, d.lastname, d.email, d.holidayDays, d.bae,
                                         d.workingDays, d.onboard);
    };
    services.updateAccount = [](QString id, AccountDraft d) {
        return ApiService::updateAccount(std::move(id), d.firstname, d.lastname, d.email, d.holidayDays,
                                         d.bae, d.workingDays, d.onboard);
    };
    services.setAccountStatus = [](QString id, QString status) {
        return ApiService::setAccountStatus(std::move(id), std::move(status));
    };
    services.signedInAccount = []() {
        return ApiService::currentAccount().value();
    };
    return services;
}

} // namespace quorvel::app::admin
