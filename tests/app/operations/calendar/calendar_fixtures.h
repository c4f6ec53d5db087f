/*
 * Builds accounts and calendar entries with only the fields the calendar tests need, so each test
 * spells out just the values it checks.
 */
#pragma once

// Accounts and calendar entries for the calendar's tests.

#include "app/core/model/account.h"
#include "app/core/records/calendar_entry.h"

#include <QDateTime>
#include <QTime>

#include <optional>

namespace quorvel::test {

// The defaults give a Monday-to-Friday technician (mask 31) with no onboard date, created at 09:00
// on the given date. The id is the two names joined without a space, so two accounts with the same
// name share an id unless a test changes it.
inline app::Account technician(const QString &firstname, const QString &lastname, qint64 bae,
                               qint64 workingDays = 31, std::optional<QDateTime> onboard = std::nullopt,
                               QDate created = QDate(2024, 6, 1)) {
    app::Account account;
    account.id = firstname + lastname;
    account.firstname = firstname;
    account.lastname = lastname;
    account.scopes = {app::UserScope::TECHNICIAN};
    account.created = QDateTime(created, QTime(9, 0));
    account.bae = bae;
    account.workingDays = workingDays;
    account.onboard = std::move(onboard);
    return account;
}

inline app::CalendarEntry calendarEntry(const QString &type, const QString &title, const QDateTime &start,
                                        const QDateTime &end, std::optional<qint64> bae = std::nullopt) {
    app::CalendarEntry entry;
    entry.type = type;
    entry.title = title;
    // Start and end are stored as instants built from the given local date-times.
    entry.start = app::Instant::fromDateTime(start);
    entry.end = app::Instant::fromDateTime(end);
    entry.bae = bae;
    return entry;
}

// An entry from the first day at 09:00 to the last at 17:00.
inline app::CalendarEntry dayEntry(const QString &type, const QString &title, QDate first, QDate last,
                                   std::optional<qint64> bae = std::nullopt) {
    return calendarEntry(type, title, QDateTime(first, QTime(9, 0)), QDateTime(last, QTime(17, 0)), bae);
}

} // namespace quorvel::test
