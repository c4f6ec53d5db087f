#pragma once

#include "app/admin/common/widest_cells.h"
#include "app/admin/payslips/payslip_admin_rules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace quorvel::app::admin {

// What the payslip page derives once per load, off the UI thread: the
// payslips as loaded with, per payslip, keys into the distinct texts it
// shows (employee, month, day, year), so a keystroke, a chip or a header tap
// compares integers and never formats or folds a text.
struct PayslipIndex {
    QList<Payslip> payslips;
    AccountsById accounts;
    // Per payslip, at its position.
    std::vector<int> nameKey;  // into names
    std::vector<int> monthKey; // into months
    std::vector<int> dayKey;   // into days
    std::vector<int> yearKey;  // into years; -1 for an invalid date
    std::vector<qint64> dateMs;
    // The distinct texts. nameRank orders the names as compareTexts does.
    QStringList names;
    QStringList foldedNames;
    std::vector<int> nameRank;
    // Per payslip: the ranks its date, net amount and name sort by.
    std::array<std::vector<int>, 3> ranks; // by column
    std::array<int, 3> rankCounts{};
    QStringList months; // payslipMonthText
    QStringList foldedMonths;
    QStringList days; // payslipDateText
    QStringList years;
    QStringList yearChips; // the years descending, as payslipYearChips
    // The natural widths of the employee, period and net cells per payslip,
    // when the page measured them in the same pass (see PayslipAdminState).
    std::vector<std::array<qreal, 3>> cellWidths;
    WidestCells<3> widestCells; // over cellWidths

    qsizetype size() const { return payslips.size(); }
    const QString &nameOf(qsizetype position) const { return names.at(nameKey.at(std::size_t(position))); }
    const QString &monthOf(qsizetype position) const { return months.at(monthKey.at(std::size_t(position))); }
    const QString &dayOf(qsizetype position) const { return days.at(dayKey.at(std::size_t(position))); }
};

PayslipIndex payslipIndex(QList<Payslip> payslips, AccountsById accounts);

// `order` (positions) sorted by the column, stably: ties keep their order
// in `order`, as sortPayslips keeps them in the list.
void sortPayslipPositions(const PayslipIndex &index, QList<qsizetype> &order, int column, bool ascending);
// The positions of `order` in the selected year (all without one), order kept.
QList<qsizetype> payslipsInYear(const PayslipIndex &index, const QList<qsizetype> &order,
                                const std::optional<QString> &selectedYear);
// Whether a payslip's employee name or month text, lower-cased, holds the
// (lower-cased) query: decided once per distinct text.
class PayslipSearch {
public:
    PayslipSearch(const PayslipIndex &index, const QString &query);
    bool operator()(qsizetype position) const {
        const std::size_t at = std::size_t(position);
        return m_names[std::size_t(m_index->nameKey[at])] || m_months[std::size_t(m_index->monthKey[at])];
    }

private:
    const PayslipIndex *m_index;
    std::vector<char> m_names;
    std::vector<char> m_months;
};
// The positions of `order` that pass the year and the search, order kept.
QList<qsizetype> filterPayslipPositions(const PayslipIndex &index, const QList<qsizetype> &order,
                                        const PayslipFilters &filters);
PayslipSummary payslipSummary(const PayslipIndex &index, const QList<qsizetype> &positions);

} // namespace quorvel::app::admin
