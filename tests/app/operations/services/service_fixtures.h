/*
 * Builds service entries, technician accounts and local date-times for the service tests, one call
 * each. serviceEntry fixes the type at HW_ROUTER and derives the task id and serial from the entry
 * id. The default status is PENDING and the amount is left empty.
 */
#pragma once

// Test-only: service entries and accounts built in one line.

#include "app/core/model/account.h"
#include "app/core/records/service_entry.h"

#include <QDateTime>

#include <optional>

namespace quorvel::test {

inline app::ServiceEntry serviceEntry(const QString &id, const QString &accountId, const QDateTime &created,
                                      const QString &status = QStringLiteral("PENDING"),
                                      std::optional<double> amount = std::nullopt) {
    app::ServiceEntry entry;
    entry.id = id;
    // With id "7" the task id is "T-7" and the serial "SN-7", so each entry id gives its own
    // predictable values that screen tests can compare against.
    entry.taskId = QStringLiteral("T-") + id;
    entry.type = QStringLiteral("HW_ROUTER");
    entry.serial = QStringLiteral("SN-") + id;
    entry.accountId = accountId;
    entry.created = app::Instant::fromDateTime(created);
    entry.status = status;
    entry.amount = amount;
    return entry;
}

inline app::Account technician(const QString &id, const QString &firstname, const QString &lastname) {
    app::Account account;
    account.id = id;
    account.firstname = firstname;
    account.lastname = lastname;
    return account;
}

// Without a time spec the QDateTime is in local time, and the hour defaults to noon.
inline QDateTime localTime(int y, int m, int d, int h = 12, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

} // namespace quorvel::test
