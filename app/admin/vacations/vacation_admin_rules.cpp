#include "app/admin/vacations/vacation_admin_rules.h"

#include "app/admin/common/admin_rules.h"
#include "app/core/vocabulary/account_text.h"
#include "app/core/vocabulary/vacation_vocabulary.h"

#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace quorvel::app::admin {

namespace {

const QString &shortDateFormat() {
    static const QString format = QStringLiteral("dd.MM.yy");
    return format;
}

QStringList sortedDistinct(QSet<QString> values) {
    QStringList list(values.begin(), values.end());
    std::sort(list.begin(), list.end(),
              [](const QString &a, const QString &b) { return compareTexts(a, b) < 0; });
    return list;
}

// Gives each row the rank of its text among the distinct texts of all rows.
template <typename Text, typename Rank> void rankBy(QList<VacationRow> &rows, Text text, Rank rank) {
    QSet<QString> distinct;
    for (const VacationRow &row : std::as_const(rows))
        distinct.insert(text(row));
    const QStringList ordered = sortedDistinct(std::move(distinct));
    QHash<QString, int> ranks;
    ranks.reserve(ordered.size());
    for (qsizetype i = 0; i < ordered.size(); ++i)
        ranks.insert(ordered.at(i), int(i));
    for (VacationRow &row : rows)
        rank(row) = ranks.value(text(row));
}

bool isOpenStatusKey(const QString &upperStatus) {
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
    if (!request.accountId)
        return QStringLiteral("System");
    const auto it = accounts.constFind(*request.accountId);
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
    const int workdays = workdaysBetween(request.start.toLocalDateTime(), request.end.toLocalDateTime());
    return anyTextMatches(
        vacationSearchTexts(request, vacationRequesterName(request, accounts), workdays, dateFormat), query);
}

QList<VacationRow> vacationRows(const QList<VacationRequest> &requests, const AccountsById &accounts) {
    QList<VacationRow> rows;
    rows.reserve(requests.size());
    for (const VacationRequest &request : requests) {
        VacationRow row;
        row.request = request;
        row.requester = vacationRequesterName(request, accounts);
        const QDateTime start = request.start.toLocalDateTime();
        const QDateTime end = request.end.toLocalDateTime();
        row.workdays = workdaysBetween(start, end);
        row.typeLabel = vacationTypeLabel(request.type);
        row.statusLabel = vacationStatusLabel(request.status);
        row.typeKey = request.type.toUpper();
        row.statusKey = request.status.toUpper();
        row.open = isOpenStatusKey(row.statusKey);
        row.startDay = start.date();
        row.endDay = end.date();
        row.startYear = QString::number(row.startDay.year());
        row.endYear = QString::number(row.endDay.year());
        row.startMs = request.start.toMSecsSinceEpoch();
        row.endMs = request.end.toMSecsSinceEpoch();
        row.searchText = vacationSearchTexts(request, row.requester, row.workdays, shortDateFormat())
                             .join(u'\n')
                             .toLower();
        rows.append(std::move(row));
    }
    rankBy(
        rows, [](const VacationRow &r) { return r.requester; },
        [](VacationRow &r) -> int & { return r.requesterRank; });
    rankBy(
        rows, [](const VacationRow &r) { return r.typeLabel; },
        [](VacationRow &r) -> int & { return r.typeRank; });
    rankBy(
        rows, [](const VacationRow &r) { return r.statusLabel; },
        [](VacationRow &r) -> int & { return r.statusRank; });
    return rows;
}

int compareVacationsNatural(const VacationRow &a, const VacationRow &b, int column) {
    switch (column) {
    case kVacationRequesterColumn:
        return compareIntegers(a.requesterRank, b.requesterRank);
    case kVacationPeriodColumn: {
        const int byStart = compareIntegers(a.startMs, b.startMs);
        return byStart != 0 ? byStart : compareIntegers(a.endMs, b.endMs);
    }
    case kVacationDaysColumn:
        return compareIntegers(a.workdays, b.workdays);
    case kVacationTypeColumn:
        return compareIntegers(a.typeRank, b.typeRank);
    case kVacationStatusColumn:
        return compareIntegers(a.statusRank, b.statusRank);
    default:
        return compareIntegers(a.startMs, b.startMs);
    }
}

int compareVacations(const VacationRow &a, const VacationRow &b, int column, bool ascending) {
    return directed(compareVacationsNatural(a, b, column), ascending);
}

void sortVacations(QList<VacationRow> &rows, int column, bool ascending) {
    std::sort(rows.begin(), rows.end(), [column, ascending](const VacationRow &a, const VacationRow &b) {
        return compareVacations(a, b, column, ascending) < 0;
    });
}

QList<qsizetype> vacationSortOrder(const QList<VacationRow> &rows, int column, bool ascending) {
    // The keys of compareVacationsNatural, gathered once: the sort then
    // compares small values side by side instead of reaching into the rows.
    struct Key {
        qint64 first;
        qint64 second;
        qsizetype position;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const VacationRow &row = rows.at(i);
        switch (column) {
        case kVacationRequesterColumn:
            keys.push_back({row.requesterRank, 0, i});
            break;
        case kVacationPeriodColumn:
            keys.push_back({row.startMs, row.endMs, i});
            break;
        case kVacationDaysColumn:
            keys.push_back({row.workdays, 0, i});
            break;
        case kVacationTypeColumn:
            keys.push_back({row.typeRank, 0, i});
            break;
        case kVacationStatusColumn:
            keys.push_back({row.statusRank, 0, i});
            break;
        default:
            keys.push_back({row.startMs, 0, i});
            break;
        }
    }
    const auto before = [](const Key &a, const Key &b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    };
    if (ascending)
        std::sort(keys.begin(), keys.end(), before);
    else
        std::sort(keys.begin(), keys.end(), [&before](const Key &a, const Key &b) { return before(b, a); });
    QList<qsizetype> order;
    order.reserve(rows.size());
    for (const Key &key : keys)
        order.append(key.position);
    return order;
}

QList<qsizetype> filteredVacations(const QList<VacationRow> &rows, const VacationFilters &filters,
                                   const QDateTime &now) {
    QList<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    return filteredVacations(rows, order, filters, now);
}

QList<qsizetype> filteredVacations(const QList<VacationRow> &rows, const QList<qsizetype> &order,
                                   const VacationFilters &filters, const QDateTime &now) {
    const std::optional<QString> status =
        filters.statusFilter ? std::optional<QString>(filters.statusFilter->toUpper()) : std::nullopt;
    const std::optional<QString> type =
        filters.typeFilter ? std::optional<QString>(filters.typeFilter->toUpper()) : std::nullopt;
    const std::optional<QString> query = searchQuery(filters.search);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    QList<qsizetype> passed;
    passed.reserve(order.size());
    for (const qsizetype i : order) {
        const VacationRow &row = rows.at(i);
        if (filters.selectedYear && row.startYear != *filters.selectedYear &&
            row.endYear != *filters.selectedYear)
            continue;
        if (status && row.statusKey != *status)
            continue;
        if (type && row.typeKey != *type)
            continue;
        if (filters.currentOnly && !isCurrentPeriod(row.startMs, row.endMs, nowMs))
            continue;
        if (filters.openOnly && !row.open)
            continue;
        if (query && !row.searchText.contains(*query))
            continue;
        passed.append(i);
    }
    return passed;
}

QStringList vacationYearChips(const QList<VacationRow> &rows) {
    QList<QDate> dates;
    dates.reserve(rows.size() * 2);
    for (const VacationRow &row : rows) {
        dates.append(row.startDay);
        dates.append(row.endDay);
    }
    return yearChipValues(dates);
}

QStringList vacationStatusChips(const QList<VacationRow> &rows) {
    QSet<QString> keys;
    for (const VacationRow &row : rows)
        keys.insert(row.statusKey);
    return sortedDistinct(std::move(keys));
}

QStringList vacationTypeChips(const QList<VacationRow> &rows) {
    QSet<QString> keys;
    for (const VacationRow &row : rows)
        keys.insert(row.typeKey);
    return sortedDistinct(std::move(keys));
}

VacationSummary vacationSummary(const QList<VacationRow> &rows, const QList<qsizetype> &positions,
                                const QDateTime &now) {
    const qint64 nowMs = now.toMSecsSinceEpoch();
    VacationSummary summary;
    for (const qsizetype position : positions) {
        const VacationRow &row = rows.at(position);
        ++summary.requests;
        summary.workdays += row.workdays;
        if (isCurrentPeriod(row.startMs, row.endMs, nowMs))
            ++summary.current;
        if (row.open)
            ++summary.open;
    }
    return summary;
}

} // namespace quorvel::app::admin
