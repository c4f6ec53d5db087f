#include "app/admin/accounts/account_services.h"

#include "app/core/api/api_service.h"

namespace quorvel::app::admin {

AccountServices apiAccountServices(ApiService &api) {
    AccountServices services;
    services.fetchAccounts = [&api]() {
        return api.fetchAccounts();
    };
    services.createAccount = [&api](AccountDraft d) {
        return api.createAccount(d.firstname, d.lastname, d.email, d.holidayDays, d.bae, d.workingDays,
                                 d.onboard);
    };
    services.updateAccount = [&api](QString id, AccountDraft d) {
        return api.updateAccount(std::move(id), d.firstname, d.lastname, d.email, d.holidayDays, d.bae,
                                 d.workingDays, d.onboard);
    };
    services.setAccountStatus = [&api](QString id, QString status) {
        return api.setAccountStatus(std::move(id), std::move(status));
    };
    services.signedInAccount = [&api]() {
        return api.currentAccount().value();
    };
    return services;
}

} // namespace quorvel::app::admin
