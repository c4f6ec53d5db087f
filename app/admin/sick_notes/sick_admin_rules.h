#pragma once

#include "app/admin/common/admin_edit_rules.h"
#include "app/admin/common/admin_rules.h"
#include "app/core/model/account.h"
#include "app/core/records/sick_note.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel::app::admin {

// Calendar days from the local date of start to that of end, plus one;
// weekends count, and so does a day with a change of daylight saving time.
qint64 sickNoteDays(const QDateTime &start, const QDateTime &end);
qint64 sickNoteDays(const SickNote &note);

// Labels and colours of a note's status, by the upper-cased value; an
// unknown status is shown unchanged, in grey.
QString sickStatusLabel(const QString &status);
quint32 sickStatusColor(const QString &status);

// "Unbekannt" without an owner or for one the accounts do not hold, else
// first name, a blank and last name.
QString sickNoteOwnerName(const std::optional<QString> &accountId,
                          const QHash<QString, Account> &accountsById);

// The columns of the table; the index of a sortable one is its sort column.
enum SickColumn : int {
    kSickOwnerColumn = 0,
    kSickPeriodColumn = 1,
    kSickDaysColumn = 2,
    kSickStatusColumn = 3,
    kSickCertificateColumn = 4,
    kSickActionsColumn = 5,
};
inline constexpr int kSickColumnCount = 6;
QString sickColumnHeader(int column);
bool sickColumnSortable(int column);

// One note as the page shows it, with what every redraw needs derived once
// per load: the owner's name, the days, the local dates and what the search
// looks in (lower-cased, joined by line breaks, which the one-line search
// field never holds).
struct SickRow {
    SickNote note;
    QString owner;
    qint64 days = 0;
    QDate first;
    QDate last;
    QString upperStatus;
    QString searchText;
};
SickRow sickRow(SickNote note, const QHash<QString, Account> &accountsById);
// "dd.MM.yy - dd.MM.yy" of the table.
QString sickTablePeriodText(const SickRow &row);

// The comparator: the natural comparison by the column (owner name; start,
// then end; days; the upper-cased status value; start for any other
// column), negated when descending.
int compareSickRows(const SickRow &a, const SickRow &b, int column, bool ascending);
void sortSickRows(QList<SickRow> &rows, int column, bool ascending);

struct SickFilters {
    QString search;
    std::optional<QString> selectedYear;
    std::optional<QString> statusFilter; // upper-cased
    bool currentOnly = false;
    bool withCertificateOnly = false;
};

// The search test with an already lower-cased query: owner name, start and
// end as dd.MM.yyyy, the status label.
bool sickNoteMatchesSearch(const SickRow &row, const QString &query);
// The rows that pass the year, status, current, certificate and search
// filters, in that order, order kept; one `now` for the whole pass.
QList<SickRow> filteredSickRows(const QList<SickRow> &rows, const SickFilters &filters, const QDateTime &now);

// Chip values from all rows: years of start and end, descending; the
// upper-cased statuses, ascending by code units.
QStringList sickYearChips(const QList<SickRow> &rows);
QStringList sickStatusChips(const QList<SickRow> &rows);

// The summary over the filtered rows, with one `now` (milliseconds since
// the epoch) for the whole pass: asking the clock once per note would cost
// more than the rest of a redraw of a long list.
struct SickSummary {
    qint64 notes = 0;
    qint64 days = 0;
    qint64 current = 0;
    qint64 withCertificate = 0;
    friend bool operator==(const SickSummary &, const SickSummary &) = default;
};
SickSummary sickSummary(const QList<SickRow> &filtered, qint64 now);

// The edit dialog's status options, in order, and its initial status: the
// note's upper-cased status when it is one of them, else PENDING.
const QList<ChoiceOption> &sickEditStatusOptions();
QString sickEditInitialStatus(const QString &status);

} // namespace quorvel::app::admin
