#pragma once

#include "app/core/model/account.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app::admin {

// "Status ändern" is offered to a signed-in account that holds
// ACCOUNT_MANAGE, implied scopes included; never with nobody signed in.
bool statusActionOffered(const std::optional<Account> &signedIn);

// "ACTIVE", "PENDING", "DISABLED": sent and shown as they are.
const QStringList &accountStatusValues();

// The status dialog's choice. The account record carries no status, so the
// dialog preselects nothing: a preselected value would re-enable a locked
// account on a bare "Speichern". Saving needs a choice.
struct AccountStatusChoice {
    std::optional<QString> chosen;
    bool canSave() const { return chosen.has_value(); }
    // Takes one of the status values; anything else is ignored.
    void choose(const QString &status);
};

// First letters of first and last name, upper-cased; "?" when both are empty.
QString accountInitials(const Account &account);

} // namespace quorvel::app::admin
