#pragma once

#include "app/admin/common/admin_rules.h"
#include "app/core/model/account.h"
#include "app/core/records/payslip.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app::admin {

// The columns of the payslip table; the index is the sort column.
enum PayslipColumn : int {
    kPayslipEmployeeColumn = 0,
    kPayslipPeriodColumn = 1,
    kPayslipNetColumn = 2,
    kPayslipActionsColumn = 3,
};
inline constexpr int kPayslipColumnCount = 4;
// The page starts on "Zeitraum", descending: the newest payslip first.
inline constexpr int kPayslipDefaultSortColumn = kPayslipPeriodColumn;

QString payslipColumnHeader(int column);
bool payslipColumnSortable(int column); // all but "Aktionen"

using AccountsById = QHash<QString, Account>;

// "—" for an empty id, the account's full name, or the id itself when no
// loaded account has it.
QString payslipEmployeeName(const QString &accountId, const AccountsById &accounts);
// The German month of the payslip's date ("Januar 2025") and its day (dd.MM.yyyy).
QString payslipMonthText(const QDateTime &date);
QString payslipDateText(const QDateTime &date);

struct PayslipFilters {
    QString search;
    std::optional<QString> selectedYear;
};
// The payslips that pass the year and the search (the lower-cased employee
// name or month text contains the lower-cased query), order kept.
QList<Payslip> filteredPayslips(const QList<Payslip> &payslips, const PayslipFilters &filters,
                                const AccountsById &accounts);
// The years of all payslips' dates ("yyyy"), descending.
QStringList payslipYearChips(const QList<Payslip> &payslips);

// Stable: column 1 by dates, 2 by net amounts, anything else by the
// employee names (compareTexts); the comparison negated when descending.
void sortPayslips(QList<Payslip> &payslips, int column, bool ascending, const AccountsById &accounts);

// The summary cards' values, over the filtered list in its order.
struct PayslipSummary {
    QString netSum;     // formatEuro of the sum
    QString count;      // number of payslips
    QString latestDate; // dd.MM.yyyy of the first payslip, "—" for none
    friend bool operator==(const PayslipSummary &, const PayslipSummary &) = default;
};
PayslipSummary payslipSummary(const QList<Payslip> &filtered);

// "Neu": the whole hours from the date to now, truncated toward zero, are
// below 24, so a payslip dated in the future is new too.
bool isNewPayslip(const QDateTime &date, const QDateTime &now);
// The same on milliseconds since the epoch.
bool isNewPayslip(qint64 dateMs, qint64 nowMs);

// The client's own name of a downloaded payslip: "payslip_yyyy_MM.pdf".
QString payslipPdfName(const QDateTime &date);
// A new folder "payslip_<unique>" in the private downloads folder, readable
// by the user alone; it goes with that folder at sign-out and at the next
// start. Each opening gets its own, so two payslips of one month never meet.
// Throws FileError.
QString createPayslipFolder();

} // namespace quorvel::app::admin
