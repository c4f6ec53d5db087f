#pragma once

// Test-only: accounts built in one line, the fields a case needs set.

#include "app/core/model/account.h"

#include <QDateTime>

namespace quorvel::test {

inline app::Account account(const QString &id, const QString &firstname, const QString &lastname,
                            QDateTime created = QDateTime(QDate(2024, 1, 1), QTime(9, 0))) {
    app::Account account;
    account.id = id;
    account.firstname = firstname;
    account.lastname = lastname;
    account.email = id + QStringLiteral("@example.test");
    account.created = created;
    return account;
}

} // namespace quorvel::test
