/*
 * Builds sick notes for tests in one call: localAt makes a local-time QDateTime from date and time
 * parts, and sickNote fills a note's id, owner, period, status and optional image, turning both
 * period ends into Instants.
 */
#pragma once

// Test-only: sick notes built in one line, the fields a case needs set.

#include "app/core/records/sick_note.h"

#include <QDateTime>

#include <optional>

namespace quorvel::test {

inline QDateTime localAt(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    // Qt::LocalTime ties each result to the zone the tests run in.
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}

inline app::SickNote sickNote(const QString &id, std::optional<QString> accountId, const QDateTime &start,
                              const QDateTime &end, const QString &status = QStringLiteral("NEW"),
                              std::optional<QString> image = std::nullopt) {
    app::SickNote note;
    note.id = id;
    note.accountId = std::move(accountId);
    note.start = app::Instant::fromDateTime(start);
    note.end = app::Instant::fromDateTime(end);
    note.status = status;
    note.image = std::move(image);
    return note;
}

} // namespace quorvel::test
