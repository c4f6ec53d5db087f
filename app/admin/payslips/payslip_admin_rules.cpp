/*
 * Pure helpers of the payslip admin page: column headers and sortability, employee and date texts,
 * filtering, year chips, sorting, the summary, the "Neu" rule, and the local file name and folder
 * for an opened PDF. Filtering and sorting build a PayslipIndex over the list and work on
 * positions in load order. They then copy the payslips at the resulting positions.
 */
#include "app/admin/payslips/payslip_admin_rules.h"

#include "app/admin/payslips/payslip_index.h"

#include "app/core/model/errors.h"
#include "app/core/platform/private_downloads.h"
#include "app/core/vocabulary/account_text.h"
#include "app/core/vocabulary/euro_format.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <numeric>

namespace quorvel::app::admin {

QString payslipColumnHeader(int column) {
    switch (column) {
    case kPayslipEmployeeColumn:
        return QStringLiteral("Mitarbeiter");
    case kPayslipPeriodColumn:
        return QStringLiteral("Zeitraum");
    case kPayslipNetColumn:
        return QStringLiteral("Netto");
    case kPayslipActionsColumn:
        return QStringLiteral("Aktionen");
    default:
        return {};
    }
}

bool payslipColumnSortable(int column) {
    // Every column to the left of "Aktionen" can be sorted; negative and unknown columns cannot.
    return column >= 0 && column < kPayslipActionsColumn;
}

QString payslipEmployeeName(const QString &accountId, const AccountsById &accounts) {
    if (accountId.isEmpty())
        return QStringLiteral("—");
    const auto it = accounts.constFind(accountId);
    // An id that no loaded account has is shown as it is, so the cell is never blank for an id
    // that is set.
    return it == accounts.cend() ? accountId : accountFullName(*it);
}

QString payslipMonthText(const QDateTime &date) {
    // The locale is static, so it is built once, and the month names stay German whatever the
    // system locale is.
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(date.toLocalTime().date(), QStringLiteral("MMMM yyyy"));
}

QString payslipDateText(const QDateTime &date) {
    return date.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {

QList<qsizetype> loadOrder(qsizetype size) {
    // Positions 0 to size − 1, the load order that the index functions filter and sort.
    QList<qsizetype> order(size);
    std::iota(order.begin(), order.end(), qsizetype(0));
    return order;
}

} // namespace

QList<Payslip> filteredPayslips(const QList<Payslip> &payslips, const PayslipFilters &filters,
                                const AccountsById &accounts) {
    const PayslipIndex index = payslipIndex(payslips, accounts);
    QList<Payslip> passed;
    // filterPayslipPositions returns positions into the list passed in, so each passing payslip is
    // copied from there in the order returned.
    for (const qsizetype position : filterPayslipPositions(index, loadOrder(payslips.size()), filters))
        passed.append(payslips.at(position));
    return passed;
}

QStringList payslipYearChips(const QList<Payslip> &payslips) {
    QList<QDate> dates;
    dates.reserve(payslips.size());
    for (const Payslip &payslip : payslips)
        dates.append(payslip.date.toLocalTime().date());
    return yearChipValues(dates);
}

void sortPayslips(QList<Payslip> &payslips, int column, bool ascending, const AccountsById &accounts) {
    const PayslipIndex index = payslipIndex(payslips, accounts);
    QList<qsizetype> order = loadOrder(payslips.size());
    // Only the positions are reordered; the payslips are then copied in that order and replace the
    // list in one move.
    sortPayslipPositions(index, order, column, ascending);
    QList<Payslip> sorted;
    sorted.reserve(payslips.size());
    for (const qsizetype position : std::as_const(order))
        sorted.append(payslips.at(position));
    payslips = std::move(sorted);
}

PayslipSummary payslipSummary(const QList<Payslip> &filtered) {
    double sum = 0;
    for (const Payslip &payslip : filtered)
        sum += payslip.netAmount;
    // The latest date is taken from the first payslip of the list as passed, not from the highest
    // date.
    return {formatEuro(sum), QString::number(filtered.size()),
            filtered.isEmpty() ? QStringLiteral("—") : payslipDateText(filtered.first().date)};
}

bool isNewPayslip(const QDateTime &date, const QDateTime &now) {
    return isNewPayslip(date.toMSecsSinceEpoch(), now.toMSecsSinceEpoch());
}

bool isNewPayslip(qint64 dateMs, qint64 nowMs) {
    // Integer division truncates toward zero, as the whole hours do.
    const qint64 hours = (nowMs - dateMs) / 3'600'000;
    return hours < 24;
}

QString payslipPdfName(const QDateTime &date) {
    return u"payslip_" + date.toLocalTime().toString(QStringLiteral("yyyy_MM")) + u".pdf";
}

QString createPayslipFolder() {
    // Inside the private downloads, so the sign-out and the next start remove it with them.
    const QDir downloads(PrivateDownloads::folder());
    // QTemporaryDir replaces the XXXXXX with a unique part and creates the folder right away.
    QTemporaryDir folder(downloads.absoluteFilePath(QStringLiteral("payslip_XXXXXX")));
    if (!folder.isValid())
        throw FileError(folder.errorString(), downloads.absolutePath());
    // Without this the folder would be deleted when `folder` goes out of scope at the return,
    // before any download could fill it.
    folder.setAutoRemove(false);
    // mkdtemp makes it owner-only already; say so explicitly all the same.
    if (!QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw FileError(QStringLiteral("Rechte des Download-Verzeichnisses"), folder.path());
    return folder.path();
}

} // namespace quorvel::app::admin
