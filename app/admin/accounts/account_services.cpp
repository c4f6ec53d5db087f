/*
 * Builds AccountServices over one ApiService, each lambda forwarding its arguments to the matching
 * ApiService call. The lambdas capture the service by reference, so it has to outlive every copy
 * of the returned struct.
 */
#include "app/admin/accounts/account_services.h"

#include "app/core/api/api_service.h"

namespace quorvel::app::admin {

AccountServices apiAccountServices(ApiService &api) {
    AccountServices services;
    services.fetchAccounts = [&api]() {
        return api.fetchAccounts();
    };
    services.createAccount = [&api](AccountDraft draft) {
        return api.createAccount(std::move(draft));
    };
    services.updateAccount = [&api](QString id, AccountDraft draft) {
        return api.updateAccount(std::move(id), std::move(draft));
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
