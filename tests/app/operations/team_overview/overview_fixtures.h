/*
 * Builders for the account, service, vacation and sick-note records of the team overview tests,
 * each setting only a few fields and turning local dates and times into app::Instant.
 */
#pragma once

// Test-only: records of the team overview around a fixed "today".

#include "app/core/model/account.h"
#include "app/core/records/service_entry.h"
#include "app/core/records/sick_note.h"
#include "app/core/records/vacation_request.h"

#include <QDateTime>

namespace quorvel::test::overview {

// Defaults to noon, away from both ends of the day, so the instant stays on its day.
inline app::Instant at(QDate day, QTime time = QTime(12, 0)) {
    return app::Instant::fromDateTime(QDateTime(day, time));
}

// The start of a local day (QDate::startOfDay(): valid where a clock change skips midnight).
inline app::Instant startOf(QDate day) {
    return app::Instant::fromDateTime(day.startOfDay());
}

// Scopes default to the technician scope alone.
inline app::Account technician(const QString &id, const QString &first, const QString &last,
                               QList<app::UserScope> scopes = {app::UserScope::TECHNICIAN}) {
    app::Account a;
    a.id = id;
    a.firstname = first;
    a.lastname = last;
    a.scopes = std::move(scopes);
    return a;
}

// Type defaults to MONTAGE and status to PENDING; other fields keep their defaults.
inline app::ServiceEntry service(const QString &accountId, app::Instant created,
                                 const QString &type = QStringLiteral("MONTAGE"),
                                 const QString &status = QStringLiteral("PENDING")) {
    app::ServiceEntry e;
    e.accountId = accountId;
    e.created = created;
    e.type = type;
    e.status = status;
    return e;
}

inline app::VacationRequest vacation(QDate first, QDate last,
                                     const QString &status = QStringLiteral("APPROVED"),
                                     const QString &type = QStringLiteral("NORMAL")) {
    app::VacationRequest v;
    v.start = startOf(first);
    // A vacation ends at 23:59:59 on its last day, covering that whole day.
    v.end = at(last, QTime(23, 59, 59));
    v.status = status;
    v.type = type;
    return v;
}

inline app::SickNote sickNote(QDate first, QDate last, const QString &status = QStringLiteral("NEW")) {
    app::SickNote s;
    s.start = startOf(first);
    // A sick note ends at the start of its last day, unlike a vacation.
    s.end = startOf(last);
    s.status = status;
    return s;
}

} // namespace quorvel::test::overview
