/*
 * Holds the status dialog's rules: who is offered the action, the fixed status list, a choice that
 * accepts only listed values, and the initials shown for an account.
 */
#include "app/admin/accounts/account_status_rules.h"

#include "app/core/model/user_scope.h"

namespace quorvel::app::admin {

bool statusActionOffered(const std::optional<Account> &signedIn) {
    return signedIn && hasScope(*signedIn, UserScope::ACCOUNT_MANAGE);
}

const QStringList &accountStatusValues() {
    static const QStringList values{QStringLiteral("ACTIVE"), QStringLiteral("PENDING"),
                                    QStringLiteral("DISABLED")};
    return values;
}

void AccountStatusChoice::choose(const QString &status) {
    if (accountStatusValues().contains(status))
        chosen = status;
}

namespace {
// The first character, a surrogate pair kept whole.
QString firstCharacter(const QString &text) {
    if (text.isEmpty())
        return {};
    // Two code units only when a high surrogate is followed by a low one, so a character outside
    // the basic plane stays whole; a lone surrogate is taken as one unit.
    const qsizetype length =
        text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.left(length);
}
} // namespace

QString accountInitials(const Account &account) {
    const QString initials = firstCharacter(account.firstname) + firstCharacter(account.lastname);
    return initials.isEmpty() ? QStringLiteral("?") : initials.toUpper();
}

} // namespace quorvel::app::admin
