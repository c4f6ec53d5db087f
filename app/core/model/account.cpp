#include "app/core/model/account.h"

#include "app/core/model/json.h"
#include "app/core/model/json_read.h"

#include <QCborArray>

namespace quorvel::app {

namespace {

// `email` is either an object {email, verified} or the address itself.
QCborMap emailObject(const QCborMap &json) {
    const auto value = json::field(json, QStringLiteral("email"));
    if (value && value->isMap())
        return value->toMap();
    QCborMap made;
    made.insert(QStringLiteral("email"), value ? *value : QCborValue(QString()));
    made.insert(QStringLiteral("verified"), false);
    return made;
}

QList<UserScope> readScopes(const QCborMap &json) {
    QList<UserScope> scopes;
    const auto list = json::optionalList(json, QStringLiteral("scopes"));
    if (!list)
        return scopes;
    // Scopes that this client does not know are dropped; duplicates stay.
    for (const QCborValue &element : *list) {
        if (const auto scope = parseUserScope(json::textForm(element)))
            scopes.append(*scope);
    }
    return scopes;
}

} // namespace

Account accountFromJson(const QCborMap &json) {
    const QCborMap email = emailObject(json);
    Account account;
    account.scopes = readScopes(json);
    account.id = json::requireText(json, QStringLiteral("id"));
    account.companyId = json::optionalText(json, QStringLiteral("companyId"));
    account.firstname = json::requireText(json, QStringLiteral("firstname"));
    account.lastname = json::requireText(json, QStringLiteral("lastname"));
    account.email = json::requireText(email, QStringLiteral("email"));
    account.verified = json::optionalBool(email, QStringLiteral("verified")).value_or(false);
    account.created = json::localDateTimeFromMillis(
        json::optionalInteger(json, QStringLiteral("created")).value_or(0), QStringLiteral("created"));
    account.holidayDays = json::optionalInteger(json, QStringLiteral("holidayDays")).value_or(0);
    account.bae = json::optionalTruncatedNumber(json, QStringLiteral("bae")).value_or(0);
    account.workingDays = json::optionalInteger(json, QStringLiteral("workingDays")).value_or(31);
    if (const auto onboard = json::optionalInteger(json, QStringLiteral("onboard")))
        account.onboard = json::localDateTimeFromMillis(*onboard, QStringLiteral("onboard"));
    return account;
}

} // namespace quorvel::app
