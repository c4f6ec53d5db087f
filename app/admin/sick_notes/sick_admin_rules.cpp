/*
 * Turns sick-note data into what the admin table shows. It covers day counts from local calendar
 * dates, German status labels with colours shared with vacation requests, and owner names looked
 * up by account id. It also holds the column headers with their sortability and the edit dialog's
 * status choices.
 */
#include "app/admin/sick_notes/sick_admin_rules.h"

#include "app/core/vocabulary/account_text.h"
#include "app/core/vocabulary/vacation_vocabulary.h"

namespace quorvel::app::admin {

qint64 sickNoteDays(const QDateTime &start, const QDateTime &end) {
    // Julian days of the local dates: no hours are added, so a 23- or
    // 25-hour day counts once.
    return start.toLocalTime().date().daysTo(end.toLocalTime().date()) + 1;
}

qint64 sickNoteDays(const SickNote &note) {
    // The same rule on the note's own instants: a note from the 3rd to the 5th of a month gives 2
    // + 1 = 3.
    return note.start.localDate().daysTo(note.end.localDate()) + 1;
}

QString sickStatusLabel(const QString &status) {
    // Upper-casing lets "approved" and "Approved" get the same label.
    const QString key = status.toUpper();
    if (key == u"APPROVED")
        return QStringLiteral("Bestätigt");
    if (key == u"REJECTED")
        return QStringLiteral("Abgelehnt");
    if (key == u"PENDING")
        return QStringLiteral("In Prüfung");
    if (key == u"NEW")
        return QStringLiteral("Eingereicht");
    return status;
}

quint32 sickStatusColor(const QString &status) {
    // The same table as a vacation request's.
    return vacationStatusColor(status);
}

QString sickNoteOwnerName(const std::optional<QString> &accountId,
                          const QHash<QString, Account> &accountsById) {
    if (!accountId || accountId->isEmpty())
        return QStringLiteral("Unbekannt");
    const auto it = accountsById.constFind(*accountId);
    if (it == accountsById.cend())
        return QStringLiteral("Unbekannt");
    return accountFullName(*it);
}

QString sickColumnHeader(int column) {
    switch (column) {
    case kSickOwnerColumn:
        return QStringLiteral("Techniker");
    case kSickPeriodColumn:
        return QStringLiteral("Zeitraum");
    case kSickDaysColumn:
        return QStringLiteral("Tage");
    case kSickStatusColumn:
        return QStringLiteral("Status");
    case kSickCertificateColumn:
        return QStringLiteral("Attest");
    case kSickActionsColumn:
        return QStringLiteral("Aktionen");
    default:
        // Indexes outside the columns get an empty header.
        return {};
    }
}

bool sickColumnSortable(int column) {
    // Owner, period, days and status sort; the certificate and action columns do not.
    return column >= kSickOwnerColumn && column <= kSickStatusColumn;
}

const QList<ChoiceOption> &sickEditStatusOptions() {
    static const QList<ChoiceOption> options{{QStringLiteral("PENDING"), QStringLiteral("In Prüfung")},
                                             {QStringLiteral("APPROVED"), QStringLiteral("Bestätigt")},
                                             {QStringLiteral("REJECTED"), QStringLiteral("Abgelehnt")}};
    return options;
}

QString sickEditInitialStatus(const QString &status) {
    // A "NEW" note opens the editor on PENDING, since NEW is not one of the three options.
    return initialChoice(status, sickEditStatusOptions(), QStringLiteral("PENDING"));
}

} // namespace quorvel::app::admin
