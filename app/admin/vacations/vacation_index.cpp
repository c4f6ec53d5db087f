/*
 * Builds a per-load index of vacation requests, then answers sorting, chip filtering, text search
 * and summary queries from it. vacationIndex walks the requests once and gives each distinct
 * requester, type, status, local day and working-day count a small integer key into a text list.
 * It then lower-cases those lists and precomputes dense ranks for each sortable column and for the
 * start. vacationSortOrder stable-sorts positions by those ranks. vacationsPassingChips and
 * VacationSearch narrow a position list, and filteredVacations chains them. Every position handed
 * in must be below size() of the same index.
 */
#include "app/admin/vacations/vacation_index.h"

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/local_clock.h"
#include "app/admin/common/rank_sort.h"
#include "app/core/vocabulary/vacation_vocabulary.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorvel::app::admin {

namespace {

// The search texts of a request joined by this, which a query from the
// one-line search field never holds.
constexpr QChar kSearchTextSeparator = u'\n';
// The last rank slot holds the start-instant ranks, used for any column outside requester to
// status. Because kSortKeys is kVacationStatusColumn + 2, this slot sits right after the status
// column's slot.
constexpr int kStartSortKey = VacationIndex::kSortKeys - 1;

// The key of `value` among the distinct ones met so far: its place in
// `texts`, to which `add` appends a new one's text.
template <typename Value, typename Add>
int keyOf(QHash<Value, int> &keys, const Value &value, const QStringList &texts, Add add) {
    const auto it = keys.constFind(value);
    if (it != keys.cend())
        return *it;
    // A new value's key is the current length of `texts`, so `add` must append exactly one entry
    // to it (and to any list kept parallel to it). For example, after two distinct values the
    // third one gets key 2 and lands at texts[2].
    const int key = int(texts.size());
    add();
    keys.insert(value, key);
    return key;
}

QDateTime utcOf(Instant instant) {
    // The clock reads the local day and time off this UTC moment.
    return QDateTime::fromMSecsSinceEpoch(instant.toMSecsSinceEpoch(), Qt::UTC);
}

// workdaysBetween with the local days read through the clock. Where the
// start's time of day does not exist on a candidate last day (a gap of the
// local clock), the request takes the exact way.
int workdaysOf(LocalClock &clock, const VacationRequest &request, QDate firstDay, QTime timeOfDay,
               QDate endDay) {
    // A request that ends before it starts counts no working days.
    if (request.end < request.start)
        return 0;
    const qint64 endMs = request.end.toMSecsSinceEpoch();
    // Walks back from the local end day to the last day on which the start's time of day still
    // falls at or before the end. For example, a Mon 08:00 start and a Wed 07:00 end rejects Wed
    // 08:00, accepts Tue 08:00, and passes Monday and Tuesday (2 days) to weekdaysFrom.
    QDate lastDay = endDay;
    while (lastDay >= firstDay) {
        const qint64 at = clock.msecsOf(lastDay, timeOfDay);
        const QDateTime back = QDateTime::fromMSecsSinceEpoch(at, Qt::UTC);
        // If mapping the local day and time to an instant and back does not give the same day and
        // time, that time is skipped or shifted on that day. In that case the whole request is
        // counted by workdaysBetween on its local date-times.
        if (clock.dateOf(back) != lastDay || clock.timeOf(back) != timeOfDay)
            return workdaysBetween(request.start.toLocalDateTime(), request.end.toLocalDateTime());
        if (at <= endMs)
            break;
        lastDay = lastDay.addDays(-1);
    }
    // Covers a walk that passed the first day without accepting one.
    if (lastDay < firstDay)
        return 0;
    // daysTo plus one is the inclusive count of days from the first to the last day.
    return int(weekdaysFrom(firstDay, firstDay.daysTo(lastDay) + 1));
}

bool textBefore(const QString &a, const QString &b) {
    // A strict less-than predicate built from compareTexts, for sorting and ranking.
    return compareTexts(a, b) < 0;
}

// Per request the rank of its distinct text's key, the texts ranked in compareTexts order.
std::vector<int> ranksOfTexts(const QStringList &texts, const std::vector<VacationKeys> &keys,
                              int VacationKeys::*key, int *rankCount) {
    // Only the distinct texts are ranked. Each request then takes the rank of its key, picked
    // through the pointer to member `key`, so the sorting cost grows with the number of distinct
    // texts, not requests.
    const std::vector<int> byKey =
        denseRanks(std::vector<QString>(texts.cbegin(), texts.cend()), textBefore, rankCount);
    std::vector<int> ranks(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        ranks[i] = byKey[std::size_t(keys[i].*key)];
    return ranks;
}

QStringList folded(const QStringList &texts) {
    // Kept at the same positions as the source list, so one key indexes both.
    QStringList lower;
    lower.reserve(texts.size());
    for (const QString &text : texts)
        lower.append(text.toLower());
    return lower;
}

QStringList sortedDistinct(const QStringList &values) {
    // The set drops duplicates but has no defined order, so the sort afterwards puts the chip
    // values in compareTexts order.
    const QSet<QString> distinct(values.cbegin(), values.cend());
    QStringList list(distinct.cbegin(), distinct.cend());
    std::sort(list.begin(), list.end(), textBefore);
    return list;
}

std::vector<char> containing(const QStringList &texts, const QString &query) {
    // One byte per distinct text, 1 when it contains the query. The match is case-sensitive, so
    // callers pass the lower-cased lists; the days list is passed as it is.
    std::vector<char> hits(std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        hits[std::size_t(i)] = texts.at(i).contains(query) ? 1 : 0;
    return hits;
}

std::vector<char> matchingUpper(const QStringList &upper, const std::optional<QString> &filter) {
    // With no filter every distinct value passes. Otherwise the filter is upper-cased and compared
    // with the upper forms, so stored "new" and "NEW" both pass a NEW chip.
    std::vector<char> passes(std::size_t(upper.size()), 1);
    if (!filter)
        return passes;
    const QString wanted = filter->toUpper();
    for (qsizetype i = 0; i < upper.size(); ++i)
        passes[std::size_t(i)] = upper.at(i) == wanted ? 1 : 0;
    return passes;
}

} // namespace

QString VacationIndex::periodTextOf(qsizetype at) const {
    const VacationKeys &k = keys[std::size_t(at)];
    // Joins the two day texts looked up by key, with no date formatting at this point.
    return days.at(k.startDayKey) % u" - " % days.at(k.endDayKey);
}

VacationIndex vacationIndex(QList<VacationRequest> requests, const AccountsById &accounts) {
    VacationIndex index;
    // The index takes the list; every other per-request vector uses positions in this order.
    index.requests = std::move(requests);
    const auto n = std::size_t(index.requests.size());
    index.keys.resize(n);
    QHash<QString, int> requesterKeys;
    // All requests without an account id share one requester entry, created by the first such
    // request.
    int systemKey = -1; // no account id
    QHash<QString, int> typeKeys;
    QHash<QString, int> statusKeys;
    QHash<qint64, int> dayKeys;
    QHash<int, int> workdayKeys;
    std::vector<bool> statusOpen; // by status key
    QSet<int> years;
    LocalClock clock;
    const QString dayFormat = QStringLiteral("dd.MM.yy");
    // Each distinct local day is formatted once, keyed by its Julian day number.
    const auto dayKey = [&](QDate day) {
        return keyOf(dayKeys, day.toJulianDay(), index.days,
                     [&]() { index.days.append(day.toString(dayFormat)); });
    };
    for (std::size_t i = 0; i < n; ++i) {
        // Read only: the records stay shared with the fetched list.
        const VacationRequest &r = std::as_const(index.requests).at(qsizetype(i));
        VacationKeys &k = index.keys[i];
        const auto addRequester = [&]() {
            index.requesters.append(vacationRequesterName(r, accounts));
        };
        if (r.accountId) {
            // Requesters are keyed by account id, so two accounts with the same name keep separate
            // keys that hold equal text.
            k.requesterKey = keyOf(requesterKeys, *r.accountId, index.requesters, addRequester);
        } else {
            if (systemKey < 0) {
                systemKey = int(index.requesters.size());
                addRequester();
            }
            k.requesterKey = systemKey;
        }
        // typeLabels and typeUpper grow together, so one type key indexes both.
        k.typeKey = keyOf(typeKeys, r.type, index.typeLabels, [&]() {
            index.typeLabels.append(vacationTypeLabel(r.type));
            index.typeUpper.append(r.type.toUpper());
        });
        // Keyed by the stored text as it is, so "new" and "NEW" get two keys with the same upper
        // form. The four status lists grow together. isOpenVacation is asked only for the first
        // request of each stored status, and every later request with that status takes the same
        // answer.
        k.statusKey = keyOf(statusKeys, r.status, index.statusLabels, [&]() {
            index.statusLabels.append(vacationStatusLabel(r.status));
            index.statusUpper.append(r.status.toUpper());
            index.statusStored.append(r.status);
            statusOpen.push_back(isOpenVacation(r));
        });
        k.open = statusOpen[std::size_t(k.statusKey)];
        const QDateTime start = utcOf(r.start);
        const QDate startDay = clock.dateOf(start);
        const QDate endDay = clock.dateOf(utcOf(r.end));
        k.startDayKey = dayKey(startDay);
        k.endDayKey = dayKey(endDay);
        // Working days are counted from the start's local time of day, so the end day counts only
        // when the end reaches that time.
        const int workdays = workdaysOf(clock, r, startDay, clock.timeOf(start), endDay);
        k.workdays = workdays;
        k.workdaysKey = keyOf(workdayKeys, workdays, index.workdayTexts,
                              [&]() { index.workdayTexts.append(QString::number(workdays)); });
        k.startYear = startDay.year();
        k.endYear = endDay.year();
        // Both years yield chips, so a request running over New Year shows up under both years.
        years.insert(startDay.year());
        years.insert(endDay.year());
        k.startMs = r.start.toMSecsSinceEpoch();
        k.endMs = r.end.toMSecsSinceEpoch();
    }
    // Lower-cased once per distinct text, after all keys exist.
    index.foldedRequesters = folded(index.requesters);
    index.foldedTypeLabels = folded(index.typeLabels);
    index.foldedStatusLabels = folded(index.statusLabels);

    index.ranks[kVacationRequesterColumn] =
        ranksOfTexts(index.requesters, index.keys, &VacationKeys::requesterKey,
                     &index.rankCounts[kVacationRequesterColumn]);
    index.ranks[kVacationTypeColumn] = ranksOfTexts(index.typeLabels, index.keys, &VacationKeys::typeKey,
                                                    &index.rankCounts[kVacationTypeColumn]);
    index.ranks[kVacationStatusColumn] = ranksOfTexts(
        index.statusLabels, index.keys, &VacationKeys::statusKey, &index.rankCounts[kVacationStatusColumn]);
    // Periods rank by start, then end, the same tie-break compareVacationsNatural uses.
    std::vector<std::pair<qint64, qint64>> periods(n);
    std::vector<int> workdays(n);
    std::vector<qint64> starts(n);
    for (std::size_t i = 0; i < n; ++i) {
        const VacationKeys &k = index.keys[i];
        periods[i] = {k.startMs, k.endMs};
        workdays[i] = k.workdays;
        starts[i] = k.startMs;
    }
    index.ranks[kVacationPeriodColumn] =
        denseRanks(periods, std::less<std::pair<qint64, qint64>>(), &index.rankCounts[kVacationPeriodColumn]);
    index.ranks[kVacationDaysColumn] =
        denseRanks(workdays, std::less<int>(), &index.rankCounts[kVacationDaysColumn]);
    index.ranks[kStartSortKey] = denseRanks(starts, std::less<qint64>(), &index.rankCounts[kStartSortKey]);

    QList<QDate> yearDays;
    // Each year becomes January 1 of that year, since yearChipValues takes dates.
    for (const int year : std::as_const(years))
        yearDays.append(QDate(year, 1, 1));
    index.yearChips = yearChipValues(yearDays);
    // Chip values are the upper forms, so statuses that differ only in case give a single chip.
    index.statusChips = sortedDistinct(index.statusUpper);
    index.typeChips = sortedDistinct(index.typeUpper);
    return index;
}

// Compares the values themselves, without the ranks. The default branch covers every column other
// than the five named ones.
int compareVacationsNatural(const VacationIndex &index, qsizetype a, qsizetype b, int column) {
    const auto ai = std::size_t(a);
    const auto bi = std::size_t(b);
    switch (column) {
    case kVacationRequesterColumn:
        return compareTexts(index.requesterOf(a), index.requesterOf(b));
    case kVacationPeriodColumn: {
        const int byStart = compareIntegers(index.keys[ai].startMs, index.keys[bi].startMs);
        return byStart != 0 ? byStart : compareIntegers(index.keys[ai].endMs, index.keys[bi].endMs);
    }
    case kVacationDaysColumn:
        return compareIntegers(index.keys[ai].workdays, index.keys[bi].workdays);
    case kVacationTypeColumn:
        return compareTexts(index.typeLabelOf(a), index.typeLabelOf(b));
    case kVacationStatusColumn:
        return compareTexts(index.statusLabelOf(a), index.statusLabelOf(b));
    default:
        return compareIntegers(index.keys[ai].startMs, index.keys[bi].startMs);
    }
}

int compareVacations(const VacationIndex &index, qsizetype a, qsizetype b, int column, bool ascending) {
    // directed applies the ascending or descending direction to the natural comparison.
    return directed(compareVacationsNatural(index, a, b, column), ascending);
}

QList<qsizetype> vacationSortOrder(const VacationIndex &index, int column, bool ascending) {
    QList<qsizetype> order(index.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // The rank slots for requester to status are indexed by the column number itself; every other
    // column sorts by the start ranks.
    const std::size_t by = column >= kVacationRequesterColumn && column <= kVacationStatusColumn
                               ? std::size_t(column)
                               : kStartSortKey;
    // The positions start in load order (from iota), and a stable sort keeps that order among
    // equal ranks.
    stableSortByRank(order, index.ranks[by], index.rankCounts[by], ascending);
    return order;
}

void sortVacations(QList<VacationRequest> &requests, const AccountsById &accounts, int column,
                   bool ascending) {
    // Builds a full index only to sort. The list is then rebuilt in the resulting order and
    // assigned back.
    const VacationIndex index = vacationIndex(requests, accounts);
    QList<VacationRequest> sorted;
    sorted.reserve(requests.size());
    for (const qsizetype position : vacationSortOrder(index, column, ascending))
        sorted.append(index.requests.at(position));
    requests = std::move(sorted);
}

QList<qsizetype> vacationsPassingChips(const VacationIndex &index, const QList<qsizetype> &order,
                                       const VacationFilters &filters, const QDateTime &now) {
    // With no chip active, the order is returned as it is. The search text is not looked at here.
    if (!filters.selectedYear && !filters.statusFilter && !filters.typeFilter && !filters.currentOnly &&
        !filters.openOnly)
        return order;
    // The year as its chip writes it; any other text matches no year.
    bool yearIsNumber = false;
    // Only the canonical number text counts. "2024" matches, while " 2024" or "02024" leave
    // yearKnown false, and then every request is dropped.
    const int year = filters.selectedYear ? filters.selectedYear->toInt(&yearIsNumber) : 0;
    const bool yearKnown = yearIsNumber && QString::number(year) == *filters.selectedYear;
    // Pass flags are decided once per distinct status and type, then looked up by key in the loop.
    const std::vector<char> statusPasses = matchingUpper(index.statusUpper, filters.statusFilter);
    const std::vector<char> typePasses = matchingUpper(index.typeUpper, filters.typeFilter);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    QList<qsizetype> passed;
    passed.reserve(order.size());
    for (const qsizetype position : order) {
        const auto i = std::size_t(position);
        // A request passes a year only when it starts or ends in that year. A request from 2023 to
        // 2025 does not pass 2024.
        if (filters.selectedYear &&
            (!yearKnown || (index.keys[i].startYear != year && index.keys[i].endYear != year)))
            continue;
        if (!statusPasses[std::size_t(index.keys[i].statusKey)] ||
            !typePasses[std::size_t(index.keys[i].typeKey)])
            continue;
        if (filters.currentOnly && !isCurrentPeriod(index.keys[i].startMs, index.keys[i].endMs, nowMs))
            continue;
        if (filters.openOnly && !index.isOpen(position))
            continue;
        passed.append(position);
    }
    return passed;
}

VacationSearch::VacationSearch(const VacationIndex &index, const QString &query)
    : m_index(&index)
    , m_query(query) {
    // A query that holds the separator could match across two adjacent texts, which per-text flags
    // would miss, so no flags are built.
    m_acrossTexts = query.contains(kSearchTextSeparator);
    if (m_acrossTexts)
        return; // could match across two texts: each request takes the long way
    m_requesters = containing(index.foldedRequesters, query);
    m_types = containing(index.foldedTypeLabels, query);
    m_statuses = containing(index.foldedStatusLabels, query);
    // Days are matched in their formatted dd.MM.yy form, the same text the table shows.
    m_days = containing(index.days, query);
    m_workdays = containing(index.workdayTexts, query);
}

bool VacationSearch::operator()(qsizetype position) const {
    const VacationIndex &x = *m_index;
    const auto i = std::size_t(position);
    if (m_acrossTexts) {
        // Rebuilt for each request in the same separator-joined form, lower-cased, then searched
        // for the query as given.
        const QString joined = x.requesterOf(position) + kSearchTextSeparator +
                               x.days.at(x.keys[i].startDayKey) + kSearchTextSeparator +
                               x.days.at(x.keys[i].endDayKey) + kSearchTextSeparator +
                               x.statusLabelOf(position) + kSearchTextSeparator + x.typeLabelOf(position) +
                               kSearchTextSeparator + x.workdayTexts.at(x.keys[i].workdaysKey);
        return joined.toLower().contains(m_query);
    }
    // Matches when any of the request's six texts matched; each test is a byte lookup by key.
    return m_requesters[std::size_t(x.keys[i].requesterKey)] || m_days[std::size_t(x.keys[i].startDayKey)] ||
           m_days[std::size_t(x.keys[i].endDayKey)] || m_statuses[std::size_t(x.keys[i].statusKey)] ||
           m_types[std::size_t(x.keys[i].typeKey)] || m_workdays[std::size_t(x.keys[i].workdaysKey)];
}

QList<qsizetype> filteredVacations(const VacationIndex &index, const VacationFilters &filters,
                                   const QDateTime &now) {
    QList<qsizetype> order(index.size());
    // All positions in load order.
    std::iota(order.begin(), order.end(), qsizetype(0));
    return filteredVacations(index, order, filters, now);
}

QList<qsizetype> filteredVacations(const VacationIndex &index, const QList<qsizetype> &order,
                                   const VacationFilters &filters, const QDateTime &now) {
    // The chips filter first; the text search then narrows only what they let through.
    QList<qsizetype> passed = vacationsPassingChips(index, order, filters, now);
    const std::optional<QString> query = searchQuery(filters.search);
    // No active search leaves the chip result as the answer.
    if (!query)
        return passed;
    const VacationSearch holds(index, *query);
    passed.removeIf([&holds](qsizetype position) { return !holds(position); });
    return passed;
}

VacationSummary vacationSummary(const VacationIndex &index, const QList<qsizetype> &positions,
                                const QDateTime &now) {
    // One `now` serves the whole pass, so "current" means the same moment for every request.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    VacationSummary summary;
    for (const qsizetype position : positions) {
        const auto i = std::size_t(position);
        ++summary.requests;
        // Adds the working days computed at index time, with no recount here.
        summary.workdays += index.keys[i].workdays;
        if (isCurrentPeriod(index.keys[i].startMs, index.keys[i].endMs, nowMs))
            ++summary.current;
        if (index.isOpen(position))
            ++summary.open;
    }
    return summary;
}

} // namespace quorvel::app::admin
