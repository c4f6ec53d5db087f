/*
 * Builds the vacation test data in one call each. vacation() fills a VacationRequest with id,
 * optional account, period, type and status; type defaults to NORMAL and status to PENDING,
 * matching what the state tests expect. at() makes a local QDateTime whose time defaults to
 * midnight. person() makes an Account with only its id and names set.
 */
#pragma once

// Test-only: vacation requests built in one line, the fields a case needs set.

#include "app/core/model/account.h"
#include "app/core/records/vacation_request.h"

#include <QDateTime>

#include <optional>

namespace quorvel::test {

inline app::VacationRequest vacation(const QString &id, std::optional<QString> accountId, QDateTime start,
                                     QDateTime end, const QString &type = QStringLiteral("NORMAL"),
                                     const QString &status = QStringLiteral("PENDING")) {
    app::VacationRequest request;
    request.id = id;
    // The optional account is moved in; passing std::nullopt gives a request without an owner,
    // which the state shows as "System".
    request.accountId = std::move(accountId);
    // Both ends go through Instant::fromDateTime, so the tests state them in local QDateTime
    // terms.
    request.start = app::Instant::fromDateTime(start);
    request.end = app::Instant::fromDateTime(end);
    request.type = type;
    request.status = status;
    return request;
}

// Hours, minutes and seconds default to zero, so at(2025, 4, 8) means midnight at the start of
// that day.
inline QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Only id, firstname and lastname are set; every other Account field keeps its default value.
inline app::Account person(const QString &id, const QString &firstname, const QString &lastname) {
    app::Account account;
    account.id = id;
    account.firstname = firstname;
    account.lastname = lastname;
    return account;
}

} // namespace quorvel::test
