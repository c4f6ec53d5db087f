/*
 * Builds the payslip page's index in one pass: each payslip gets integer keys into first-seen
 * lists of distinct employee names, months, days and years, plus its date instant. Lower-cased
 * copies of the names and months, dense ranks for the three sortable columns and the year chips
 * follow. Sorting, the year filter, the search and the summary then work only on positions, keys
 * and ranks, never formatting a text again.
 */
#include "app/admin/payslips/payslip_index.h"

#include "app/admin/common/distinct_texts.h"
#include "app/admin/common/local_clock.h"
#include "app/admin/common/rank_sort.h"
#include "app/core/vocabulary/euro_format.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace quorvel::app::admin {

namespace {

// The key of `value` among the distinct ones met so far; `make` gives the
// text of a new one.
template <typename Key, typename Make>
int keyOf(QHash<Key, int> &keys, const Key &value, QStringList &texts, Make make) {
    return distinctKey(keys, value, [&texts, &make]() { texts.append(make()); });
}

} // namespace

PayslipIndex payslipIndex(QList<Payslip> payslips, AccountsById accounts) {
    PayslipIndex index;
    index.payslips = std::move(payslips);
    index.accounts = std::move(accounts);
    // Every per-payslip vector is sized up front so iteration i writes payslip i's slot.
    const auto n = std::size_t(index.payslips.size());
    index.nameKey.resize(n);
    index.monthKey.resize(n);
    index.dayKey.resize(n);
    index.yearKey.resize(n);
    index.dateMs.resize(n);
    QHash<QString, int> nameKeys;
    QHash<qint64, int> monthKeys;
    QHash<qint64, int> dayKeys;
    QHash<int, int> yearKeys;
    LocalClock clock;
    for (std::size_t i = 0; i < n; ++i) {
        const Payslip &p = index.payslips.at(qsizetype(i));
        // Keyed by account id, so the name is looked up once per account; two accounts with equal
        // names still get two keys.
        index.nameKey[i] = keyOf(nameKeys, p.accountId, index.names,
                                 [&]() { return payslipEmployeeName(p.accountId, index.accounts); });
        const QDate day = clock.dateOf(p.date);
        // Year and month fold into one number, e.g. March 2024 gives 2024 * 12 + 3 = 24291, so all
        // payslips of a month share a key.
        const qint64 month = day.isValid() ? qint64(day.year()) * 12 + day.month() : day.toJulianDay();
        index.monthKey[i] = keyOf(monthKeys, month, index.months, [&]() { return payslipMonthText(p.date); });
        index.dayKey[i] =
            keyOf(dayKeys, day.toJulianDay(), index.days, [&]() { return payslipDateText(p.date); });
        // A payslip without a valid date gets -1 and adds no year, so no selected year ever
        // matches it.
        index.yearKey[i] = day.isValid() ? keyOf(yearKeys, day.year(), index.years,
                                                 [&]() { return QString::number(day.year()); })
                                         : -1;
        // The period column sorts by this instant, not by the month text.
        index.dateMs[i] = clock.msecsOf(p.date);
    }
    // Folded once here so a search never lower-cases per keystroke.
    for (const QString &name : std::as_const(index.names))
        index.foldedNames.append(name.toLower());
    for (const QString &month : std::as_const(index.months))
        index.foldedMonths.append(month.toLower());
    // Ranks of the names in compareTexts order, of the instants and of the
    // amounts: equal keys share one.
    std::vector<QString> nameTexts(index.names.cbegin(), index.names.cend());
    // nameRank ranks the distinct names; each payslip then takes its name's rank through nameKey,
    // and names counts the distinct ranks.
    int names = 0;
    index.nameRank = denseRanks(
        nameTexts, [](const QString &a, const QString &b) { return compareTexts(a, b) < 0; }, &names);
    std::vector<int> &byName = index.ranks[kPayslipEmployeeColumn];
    byName.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        byName[i] = index.nameRank[std::size_t(index.nameKey[i])];
    index.rankCounts[kPayslipEmployeeColumn] = names;
    // Equal instants, and below equal net amounts, share one rank, which the stable sort then
    // leaves in their prior order.
    index.ranks[kPayslipPeriodColumn] =
        denseRanks(index.dateMs, std::less<qint64>(), &index.rankCounts[kPayslipPeriodColumn]);
    std::vector<double> amounts(n);
    for (std::size_t i = 0; i < n; ++i)
        amounts[i] = index.payslips.at(qsizetype(i)).netAmount;
    index.ranks[kPayslipNetColumn] = denseRanks(
        amounts, [](double a, double b) { return a < b; }, &index.rankCounts[kPayslipNetColumn]);
    // Each distinct year becomes its 1 January, the form yearChipValues takes.
    QList<QDate> yearDays;
    for (const QString &year : std::as_const(index.years))
        yearDays.append(QDate(year.toInt(), 1, 1));
    index.yearChips = yearChipValues(yearDays);
    return index;
}

void sortPayslipPositions(const PayslipIndex &index, QList<qsizetype> &order, int column, bool ascending) {
    // Any column other than period or net sorts by employee name.
    const std::size_t by = column == kPayslipPeriodColumn || column == kPayslipNetColumn
                               ? std::size_t(column)
                               : std::size_t(kPayslipEmployeeColumn);
    stableSortByRank(order, index.ranks[by], index.rankCounts[by], ascending);
}

QList<qsizetype> payslipsInYear(const PayslipIndex &index, const QList<qsizetype> &order,
                                const std::optional<QString> &selectedYear) {
    if (!selectedYear)
        return order;
    // A selected year absent from the loaded years yields no rows, not all of them.
    const int year = int(index.years.indexOf(*selectedYear));
    QList<qsizetype> passed;
    if (year < 0)
        return passed;
    for (const qsizetype position : order) {
        if (index.yearKey[std::size_t(position)] == year)
            passed.append(position);
    }
    return passed;
}

PayslipSearch::PayslipSearch(const PayslipIndex &index, const QString &query)
    : m_index(&index)
    , m_names(textsHolding(index.foldedNames, query))
    , m_months(textsHolding(index.foldedMonths, query)) {}

QList<qsizetype> filterPayslipPositions(const PayslipIndex &index, const QList<qsizetype> &order,
                                        const PayslipFilters &filters) {
    QList<qsizetype> passed = payslipsInYear(index, order, filters.selectedYear);
    const std::optional<QString> query = searchQuery(filters.search);
    // Without a usable query only the year filter applies.
    if (!query)
        return passed;
    // Each distinct folded text is tested against the query once; each position then only checks
    // two flags by its keys.
    const PayslipSearch matches(index, *query);
    passed.removeIf([&](qsizetype position) { return !matches(position); });
    return passed;
}

PayslipSummary payslipSummary(const PayslipIndex &index, const QList<qsizetype> &positions) {
    double sum = 0;
    for (const qsizetype position : positions)
        sum += index.payslips.at(position).netAmount;
    // Sum and count cover the given positions; the date is that of the first position in their
    // order, or a dash when there are none.
    return {formatEuro(sum), QString::number(positions.size()),
            positions.isEmpty() ? QStringLiteral("—") : index.dayOf(positions.first())};
}

} // namespace quorvel::app::admin
