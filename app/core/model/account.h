#pragma once

#include "app/core/model/instant.h"
#include "app/core/model/user_scope.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// One user account as the backend describes it. The client only reads
// accounts; creating and editing build their own request bodies.
struct Account {
    QString id;
    std::optional<QString> companyId;
    QString firstname;
    QString lastname;
    QString email;
    bool verified = false;
    QList<UserScope> scopes;
    Instant created; // shown in local time
    qint64 holidayDays = 0;
    qint64 bae = 0;
    qint64 workingDays = 31;        // bit 0 Monday ... bit 6 Sunday
    std::optional<Instant> onboard; // shown in local time

    friend bool operator==(const Account &, const Account &) = default;
};

// Reads an account from a JSON object (see app/core/model/json.h). Throws
// TypeError for a value of the wrong kind and RangeError for an instant
// outside the representable range.
Account accountFromJson(const QCborMap &json);
// Each element must be an object; the first bad one fails the list.
QList<Account> accountsFromJson(const QCborArray &json);
// The same, straight from the bytes of a body (app/core/model/json_body.h):
// one object, or a list of them. Also FormatError for text that is no JSON.
Account accountFromJsonBody(const QByteArray &body);
QList<Account> accountsFromJsonBody(const QByteArray &body);

} // namespace quorvel::app
