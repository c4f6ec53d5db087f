#include "app/admin/payslips/payslip_admin_rules.h"

#include "app/core/model/errors.h"
#include "app/core/platform/private_downloads.h"
#include "app/core/vocabulary/account_text.h"
#include "app/core/vocabulary/euro_format.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>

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
    return column >= 0 && column < kPayslipActionsColumn;
}

QString payslipEmployeeName(const QString &accountId, const AccountsById &accounts) {
    if (accountId.isEmpty())
        return QStringLiteral("—");
    const auto it = accounts.constFind(accountId);
    return it == accounts.cend() ? accountId : accountFullName(*it);
}

QString payslipMonthText(const QDateTime &date) {
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(date.toLocalTime().date(), QStringLiteral("MMMM yyyy"));
}

QString payslipDateText(const QDateTime &date) {
    return date.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

bool payslipMatchesSearch(const Payslip &payslip, const QString &query, const AccountsById &accounts) {
    return anyTextMatches({payslipEmployeeName(payslip.accountId, accounts), payslipMonthText(payslip.date)},
                          query);
}

QList<Payslip> filteredPayslips(const QList<Payslip> &payslips, const PayslipFilters &filters,
                                const AccountsById &accounts) {
    const std::optional<QString> query = searchQuery(filters.search);
    QList<Payslip> passed;
    for (const Payslip &payslip : payslips) {
        if (!yearMatches(filters.selectedYear, {payslip.date.toLocalTime().date()}))
            continue;
        if (query && !payslipMatchesSearch(payslip, *query, accounts))
            continue;
        passed.append(payslip);
    }
    return passed;
}

QStringList payslipYearChips(const QList<Payslip> &payslips) {
    QList<QDate> dates;
    dates.reserve(payslips.size());
    for (const Payslip &payslip : payslips)
        dates.append(payslip.date.toLocalTime().date());
    return yearChipValues(dates);
}

int comparePayslips(const Payslip &a, const Payslip &b, int column, bool ascending,
                    const AccountsById &accounts) {
    int natural = 0;
    if (column == kPayslipPeriodColumn)
        natural = compareInstants(a.date, b.date);
    else if (column == kPayslipNetColumn)
        natural = a.netAmount < b.netAmount ? -1 : (b.netAmount < a.netAmount ? 1 : 0);
    else
        natural = compareTexts(payslipEmployeeName(a.accountId, accounts),
                               payslipEmployeeName(b.accountId, accounts));
    return directed(natural, ascending);
}

void sortPayslips(QList<Payslip> &payslips, int column, bool ascending, const AccountsById &accounts) {
    std::stable_sort(payslips.begin(), payslips.end(), [&](const Payslip &a, const Payslip &b) {
        return comparePayslips(a, b, column, ascending, accounts) < 0;
    });
}

PayslipSummary payslipSummary(const QList<Payslip> &filtered) {
    double sum = 0;
    for (const Payslip &payslip : filtered)
        sum += payslip.netAmount;
    return {formatEuro(sum), QString::number(filtered.size()),
            filtered.isEmpty() ? QStringLiteral("—") : payslipDateText(filtered.first().date)};
}

bool isNewPayslip(const QDateTime &date, const QDateTime &now) {
    // Integer division truncates toward zero, as the whole hours do.
    const qint64 hours = (now.toMSecsSinceEpoch() - date.toMSecsSinceEpoch()) / 3'600'000;
    return hours < 24;
}

QString payslipPdfName(const QDateTime &date) {
    return u"payslip_" + date.toLocalTime().toString(QStringLiteral("yyyy_MM")) + u".pdf";
}

QString createPayslipFolder() {
    // Inside the private downloads, so the sign-out and the next start remove it with them.
    const QDir downloads(PrivateDownloads::folder());
    QTemporaryDir folder(downloads.absoluteFilePath(QStringLiteral("payslip_XXXXXX")));
    if (!folder.isValid())
        throw FileError(folder.errorString(), downloads.absolutePath());
    folder.setAutoRemove(false);
    // mkdtemp makes it owner-only already; say so explicitly all the same.
    if (!QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw FileError(QStringLiteral("Rechte des Download-Verzeichnisses"), folder.path());
    return folder.path();
}

} // namespace quorvel::app::admin
