/*
 * Turns vacation requests and accounts into the texts and tests that the vacation table uses for
 * headers, names, periods, open status and search. A request carries only an account id, so names
 * are looked up in the map built by accountsById. The search assembles the same pieces a row
 * shows, counts the working days again from the local start and end, and passes those texts with
 * the query to anyTextMatches.
 */
#include "app/admin/vacations/vacation_admin_rules.h"

#include "app/admin/common/admin_rules.h"
#include "app/core/vocabulary/account_text.h"
#include "app/core/vocabulary/vacation_vocabulary.h"

namespace quorvel::app::admin {

namespace {

const QString &shortDateFormat() {
    // Built on the first call and reused for both dates of every table period.
    static const QString format = QStringLiteral("dd.MM.yy");
    return format;
}

bool isOpenStatusKey(const QString &upperStatus) {
    // Compared against a key that is already upper-cased, so through isOpenVacation "pending" and
    // "Pending" count as open too.
    return upperStatus == u"NEW" || upperStatus == u"PENDING";
}

} // namespace

QString vacationColumnHeader(int column) {
    switch (column) {
    case kVacationRequesterColumn:
        return QStringLiteral("Techniker");
    case kVacationPeriodColumn:
        return QStringLiteral("Zeitraum");
    case kVacationDaysColumn:
        return QStringLiteral("Tage");
    case kVacationTypeColumn:
        return QStringLiteral("Typ");
    case kVacationStatusColumn:
        return QStringLiteral("Status");
    case kVacationActionsColumn:
        return QStringLiteral("Aktionen");
    default:
        return {};
    }
}

bool vacationColumnSortable(int column) {
    // Relies on the enum order: columns 0 to 4 sort, while Aktionen (5) and any number outside
    // that range do not.
    return column >= kVacationRequesterColumn && column <= kVacationStatusColumn;
}

AccountsById accountsById(const QList<Account> &accounts) {
    AccountsById byId;
    byId.reserve(accounts.size());
    for (const Account &account : accounts)
        byId.insert(account.id, account);
    return byId;
}

QString vacationRequesterName(const VacationRequest &request, const AccountsById &accounts) {
    // No account id at all stands for a request by the system.
    if (!request.accountId)
        return QStringLiteral("System");
    const auto it = accounts.constFind(*request.accountId);
    // The lookup runs before the empty check, but a present yet empty id or an id that is not in
    // the map both give the bracketed form, e.g. "Unbekannter Techniker (42)" for id 42.
    if (request.accountId->isEmpty() || it == accounts.cend())
        return u"Unbekannter Techniker (" % *request.accountId % u')';
    return accountFullName(*it);
}

bool isOpenVacation(const VacationRequest &request) {
    return isOpenStatusKey(request.status.toUpper());
}

QString vacationPeriodText(const VacationRequest &request) {
    return request.start.localDate().toString(shortDateFormat()) % u" - " %
           request.end.localDate().toString(shortDateFormat());
}

QString vacationPeriodDetailText(const VacationRequest &request) {
    const QString format = QStringLiteral("dd.MM.yyyy");
    // The details use four-digit years and an en dash, unlike the table's dd.MM.yy joined by a
    // hyphen.
    return request.start.localDate().toString(format) % u" – " % request.end.localDate().toString(format);
}

QStringList vacationSearchTexts(const VacationRequest &request, const QString &requester, int workdays,
                                const QString &dateFormat) {
    return {requester,
            request.start.localDate().toString(dateFormat),
            request.end.localDate().toString(dateFormat),
            vacationStatusLabel(request.status),
            vacationTypeLabel(request.type),
            QString::number(workdays)};
}

bool vacationMatchesSearch(const VacationRequest &request, const AccountsById &accounts, const QString &query,
                           const QString &dateFormat) {
    // The working days are counted again on each call from the local date-times, so every request
    // that is searched pays for that count.
    const int workdays = workdaysBetween(request.start.toLocalDateTime(), request.end.toLocalDateTime());
    return anyTextMatches(
        vacationSearchTexts(request, vacationRequesterName(request, accounts), workdays, dateFormat), query);
}

} // namespace quorvel::app::admin
