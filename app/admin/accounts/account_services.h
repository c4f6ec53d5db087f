#pragma once

#include "app/admin/accounts/account_edit_rules.h"
#include "app/core/model/account.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {
class ApiService;
}

namespace quorvel::app::admin {

// What the account page and its dialogs ask of the backend, as callables, so
// the page only wires them and tests and the gallery hand in their own.
struct AccountServices {
    std::function<QCoro::Task<QList<Account>>()> fetchAccounts;
    std::function<QCoro::Task<>(AccountDraft draft)> createAccount;
    std::function<QCoro::Task<>(QString accountId, AccountDraft draft)> updateAccount;
    std::function<QCoro::Task<>(QString accountId, QString status)> setAccountStatus;
    // The signed-in account, read when the details open.
    std::function<std::optional<Account>()> signedInAccount;
};

// The services over the application's ApiService, which outlives every page.
AccountServices apiAccountServices(ApiService &api);

} // namespace quorvel::app::admin
