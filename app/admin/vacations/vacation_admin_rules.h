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

struct VacationFilters {
    QString search;
    std::optional<QString> selectedYear;
    std::optional<QString> statusFilter; // upper-cased status
    std::optional<QString> typeFilter;   // upper-cased type
    bool currentOnly = false;
    bool openOnly = false;
};
// The summary cards, over the filtered requests, with one `now`.
struct VacationSummary {
    qint64 requests = 0;
    qint64 workdays = 0; // a sum over many long periods outgrows an int
    qint64 current = 0;
    qint64 open = 0;
    friend bool operator==(const VacationSummary &, const VacationSummary &) = default;
};

} // namespace quorvel::app::admin
