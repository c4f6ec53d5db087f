#pragma once

#include "app/core/model/account.h"
#include "app/core/records/vacation_request.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app::admin {

// The columns of the vacation table; the index is the sort column.
enum VacationColumn : int {
    kVacationRequesterColumn = 0,
    kVacationPeriodColumn = 1,
    kVacationDaysColumn = 2,
    kVacationTypeColumn = 3,
    kVacationStatusColumn = 4,
    kVacationActionsColumn = 5,
};
inline constexpr int kVacationColumnCount = 6;
// The page starts on "Zeitraum", descending: the latest period first.
inline constexpr int kVacationDefaultSortColumn = kVacationPeriodColumn;

QString vacationColumnHeader(int column);
// Every column but "Aktionen" sorts.
bool vacationColumnSortable(int column);

using AccountsById = QHash<QString, Account>;
// The accounts keyed by id; a later account with the same id replaces an earlier one.
AccountsById accountsById(const QList<Account> &accounts);

// "System" without an account id, "Unbekannter Techniker (<id>)" for an id
// that is not among the accounts (the empty one included), else the name.
QString vacationRequesterName(const VacationRequest &request, const AccountsById &accounts);
// NEW or PENDING in any letter case.
bool isOpenVacation(const VacationRequest &request);
// Start and end in "dd.MM.yy", joined by " - ", as the table shows them.
QString vacationPeriodText(const VacationRequest &request);
// Start and end in "dd.MM.yyyy", joined by " – ", as the details show them.
QString vacationPeriodDetailText(const VacationRequest &request);

// The texts the search looks in: the requester, start and end in
// `dateFormat`, the status and type labels and the working days.
QStringList vacationSearchTexts(const VacationRequest &request, const QString &requester, int workdays,
                                const QString &dateFormat);
// True when one of those texts, lower-cased, contains the (lower-cased) query.
bool vacationMatchesSearch(const VacationRequest &request, const AccountsById &accounts, const QString &query,
                           const QString &dateFormat);

// A request with what the page shows and compares of it, derived once per
// load: the working days are counted once per record, never per redraw or
// comparison. The ranks order the texts of all rows of one load by code
// units, so a sort compares integers with the result of the texts.
struct VacationRow {
    // What the sort, the summary and the column widths read for every
    // shown row, side by side at the front, so those passes touch one
    // cache line per row.
    qint64 startMs = 0;
    qint64 endMs = 0;
    int workdays = 0;
    int requesterRank = 0;
    int typeRank = 0;
    int statusRank = 0;
    bool open = false; // isOpenVacation
    VacationRequest request;
    QString requester;
    QString typeLabel;
    QString statusLabel;
    QString typeKey;   // upper-cased type
    QString statusKey; // upper-cased status
    QDate startDay;    // local
    QDate endDay;
    QString startYear;
    QString endYear;
    // The search texts lower-cased and joined by line breaks, which a
    // query from the one-line search field never holds.
    QString searchText;
};
QList<VacationRow> vacationRows(const QList<VacationRequest> &requests, const AccountsById &accounts);

// The natural comparison by a column (any other than 1 to 4 compares the
// starts), and the comparator: negated when descending.
int compareVacationsNatural(const VacationRow &a, const VacationRow &b, int column);
int compareVacations(const VacationRow &a, const VacationRow &b, int column, bool ascending);
void sortVacations(QList<VacationRow> &rows, int column, bool ascending);
// The order sortVacations gives, as positions into `rows`, which stay as
// they are (a table model may share them).
QList<qsizetype> vacationSortOrder(const QList<VacationRow> &rows, int column, bool ascending);

struct VacationFilters {
    QString search;
    std::optional<QString> selectedYear;
    std::optional<QString> statusFilter; // upper-cased status
    std::optional<QString> typeFilter;   // upper-cased type
    bool currentOnly = false;
    bool openOnly = false;
};
// Positions of the rows that pass every active filter, order kept; one
// `now` for the whole pass. With `order`, only those positions are looked
// at, in that order.
QList<qsizetype> filteredVacations(const QList<VacationRow> &rows, const VacationFilters &filters,
                                   const QDateTime &now);
QList<qsizetype> filteredVacations(const QList<VacationRow> &rows, const QList<qsizetype> &order,
                                   const VacationFilters &filters, const QDateTime &now);

// Chip values from all rows: years of start and end descending, the
// upper-cased statuses and types ascending by code units.
QStringList vacationYearChips(const QList<VacationRow> &rows);
QStringList vacationStatusChips(const QList<VacationRow> &rows);
QStringList vacationTypeChips(const QList<VacationRow> &rows);

// The summary cards, over the filtered rows, with one `now`.
struct VacationSummary {
    qint64 requests = 0;
    qint64 workdays = 0; // a sum over many long periods outgrows an int
    qint64 current = 0;
    qint64 open = 0;
    friend bool operator==(const VacationSummary &, const VacationSummary &) = default;
};
VacationSummary vacationSummary(const QList<VacationRow> &rows, const QList<qsizetype> &positions,
                                const QDateTime &now);

} // namespace quorvel::app::admin
