#include "app/admin/sick_notes/sick_admin_rules.h"

#include "app/core/vocabulary/account_text.h"
#include "app/core/vocabulary/vacation_vocabulary.h"

#include <QSet>

#include <algorithm>

namespace quorvel::app::admin {

namespace {
const QString kLongDate = QStringLiteral("dd.MM.yyyy");
const QString kShortDate = QStringLiteral("dd.MM.yy");
} // namespace

qint64 sickNoteDays(const QDateTime &start, const QDateTime &end) {
    // Julian days of the local dates: no hours are added, so a 23- or
    // 25-hour day counts once.
    return start.toLocalTime().date().daysTo(end.toLocalTime().date()) + 1;
}

qint64 sickNoteDays(const SickNote &note) {
    return note.start.localDate().daysTo(note.end.localDate()) + 1;
}

QString sickStatusLabel(const QString &status) {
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
        return {};
    }
}

bool sickColumnSortable(int column) {
    return column >= kSickOwnerColumn && column <= kSickStatusColumn;
}

SickRow sickRow(SickNote note, const QHash<QString, Account> &accountsById) {
    SickRow row;
    row.owner = sickNoteOwnerName(note.accountId, accountsById);
    row.first = note.start.localDate();
    row.last = note.end.localDate();
    row.days = row.first.daysTo(row.last) + 1;
    row.upperStatus = note.status.toUpper();
    row.searchText = QString(row.owner % u'\n' % row.first.toString(kLongDate) % u'\n' %
                             row.last.toString(kLongDate) % u'\n' % sickStatusLabel(note.status))
                         .toLower();
    row.note = std::move(note);
    return row;
}

QString sickTablePeriodText(const SickRow &row) {
    return row.first.toString(kShortDate) % u" - " % row.last.toString(kShortDate);
}

namespace {

int compareNatural(const SickRow &a, const SickRow &b, int column) {
    switch (column) {
    case kSickOwnerColumn:
        return compareTexts(a.owner, b.owner);
    case kSickDaysColumn:
        return compareIntegers(a.days, b.days);
    case kSickStatusColumn:
        return compareTexts(a.upperStatus, b.upperStatus);
    case kSickPeriodColumn: {
        const int byStart =
            compareIntegers(a.note.start.toMSecsSinceEpoch(), b.note.start.toMSecsSinceEpoch());
        return byStart != 0 ? byStart
                            : compareIntegers(a.note.end.toMSecsSinceEpoch(), b.note.end.toMSecsSinceEpoch());
    }
    default:
        return compareIntegers(a.note.start.toMSecsSinceEpoch(), b.note.start.toMSecsSinceEpoch());
    }
}

} // namespace

int compareSickRows(const SickRow &a, const SickRow &b, int column, bool ascending) {
    return directed(compareNatural(a, b, column), ascending);
}

void sortSickRows(QList<SickRow> &rows, int column, bool ascending) {
    std::sort(rows.begin(), rows.end(), [column, ascending](const SickRow &a, const SickRow &b) {
        return compareSickRows(a, b, column, ascending) < 0;
    });
}

bool sickNoteMatchesSearch(const SickRow &row, const QString &query) {
    return row.searchText.contains(query);
}

QList<SickRow> filteredSickRows(const QList<SickRow> &rows, const SickFilters &filters,
                                const QDateTime &now) {
    const std::optional<QString> query = searchQuery(filters.search);
    const std::optional<QString> status =
        filters.statusFilter ? std::optional(filters.statusFilter->toUpper()) : std::nullopt;
    // The year as a number once, when its decimal text is the chip's text;
    // any other text matches no year.
    std::optional<int> year;
    if (filters.selectedYear) {
        bool ok = false;
        const int parsed = filters.selectedYear->toInt(&ok);
        year = ok && QString::number(parsed) == *filters.selectedYear ? parsed : 0;
    }
    const qint64 at = now.toMSecsSinceEpoch();
    QList<SickRow> kept;
    for (const SickRow &row : rows) {
        if (year && (*year == 0 || (row.first.year() != *year && row.last.year() != *year)))
            continue;
        if (status && row.upperStatus != *status)
            continue;
        if (filters.currentOnly &&
            !(at >= row.note.start.toMSecsSinceEpoch() && at <= row.note.end.toMSecsSinceEpoch()))
            continue;
        if (filters.withCertificateOnly && !hasCertificate(row.note))
            continue;
        if (query && !sickNoteMatchesSearch(row, *query))
            continue;
        kept.append(row);
    }
    return kept;
}

QStringList sickYearChips(const QList<SickRow> &rows) {
    QList<QDate> dates;
    dates.reserve(rows.size() * 2);
    for (const SickRow &row : rows) {
        dates.append(row.first);
        dates.append(row.last);
    }
    return yearChipValues(dates);
}

QStringList sickStatusChips(const QList<SickRow> &rows) {
    QSet<QString> seen;
    QStringList statuses;
    for (const SickRow &row : rows) {
        if (!seen.contains(row.upperStatus)) {
            seen.insert(row.upperStatus);
            statuses.append(row.upperStatus);
        }
    }
    std::sort(statuses.begin(), statuses.end(),
              [](const QString &a, const QString &b) { return compareTexts(a, b) < 0; });
    return statuses;
}

SickSummary sickSummary(const QList<SickRow> &filtered, qint64 now) {
    SickSummary summary;
    for (const SickRow &row : filtered) {
        ++summary.notes;
        summary.days += row.days;
        if (now >= row.note.start.toMSecsSinceEpoch() && now <= row.note.end.toMSecsSinceEpoch())
            ++summary.current;
        if (hasCertificate(row.note))
            ++summary.withCertificate;
    }
    return summary;
}

const QList<ChoiceOption> &sickEditStatusOptions() {
    static const QList<ChoiceOption> options{{QStringLiteral("PENDING"), QStringLiteral("In Prüfung")},
                                             {QStringLiteral("APPROVED"), QStringLiteral("Bestätigt")},
                                             {QStringLiteral("REJECTED"), QStringLiteral("Abgelehnt")}};
    return options;
}

QString sickEditInitialStatus(const QString &status) {
    return initialChoice(status, sickEditStatusOptions(), QStringLiteral("PENDING"));
}

} // namespace quorvel::app::admin
