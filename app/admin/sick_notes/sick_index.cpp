/*
 * Builds the SickIndex once per load. For each note it stores keys into tables of distinct owners,
 * statuses and days, the day count, the start and end in milliseconds, a certificate flag and a
 * dense sort rank for each sortable column. Sorting, the chip filters, the search and the summary
 * then read these vectors by note position instead of re-reading the notes. Each distinct text is
 * formatted, folded and ranked once per key rather than once per note.
 */
#include "app/admin/sick_notes/sick_index.h"

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/distinct_texts.h"
#include "app/admin/common/local_clock.h"
#include "app/admin/common/rank_sort.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace quorvel::app::admin {

namespace {

bool lessText(const QString &a, const QString &b) {
    return compareTexts(a, b) < 0;
}

// Per note, the rank of its key among the distinct keys' ranks.
std::vector<int> ranksByKey(const std::vector<int> &keyOfNote, const std::vector<int> &rankOfKey) {
    // For example, keys [0, 1, 0] with key ranks [1, 0] give the note ranks [1, 0, 1].
    std::vector<int> ranks(keyOfNote.size());
    for (std::size_t i = 0; i < ranks.size(); ++i)
        ranks[i] = rankOfKey[std::size_t(keyOfNote[i])];
    return ranks;
}

} // namespace

// The short texts of the first and last day, for example "03.04.24 - 05.04.24".
QString SickIndex::periodTextOf(qsizetype position) const {
    return shortDays.at(firstKey[std::size_t(position)]) % u" - " %
           shortDays.at(lastKey[std::size_t(position)]);
}

SickIndex sickIndex(QList<SickNote> notes, const QList<Account> &accounts) {
    SickIndex index;
    index.notes = std::move(notes);
    // QHash::insert replaces an existing entry, so for repeated account ids the last account wins.
    for (const Account &account : accounts)
        index.accountsById.insert(account.id, account);
    const auto n = std::size_t(index.notes.size());
    index.ownerKey.resize(n);
    index.statusKey.resize(n);
    index.firstKey.resize(n);
    index.lastKey.resize(n);
    index.days.resize(n);
    index.startMs.resize(n);
    index.endMs.resize(n);
    index.certificate.resize(n);
    // Notes without an owner or of an unknown one share "Unbekannt".
    QHash<QString, int> ownerKeys;
    QHash<QString, int> statusKeys;
    QHash<qint64, int> dayKeys;
    LocalClock clock;
    // Days are keyed by their Julian day. The first time a day is seen, its date and its two texts
    // are appended, so a day key indexes dayDates, longDays and shortDays alike.
    const auto dayOf = [&](Instant instant) {
        const QDate day = clock.dateOf(QDateTime::fromMSecsSinceEpoch(instant.toMSecsSinceEpoch(), Qt::UTC));
        return distinctKey(dayKeys, day.toJulianDay(), [&]() {
            index.dayDates.append(day);
            index.longDays.append(day.toString(QStringLiteral("dd.MM.yyyy")));
            index.shortDays.append(day.toString(QStringLiteral("dd.MM.yy")));
        });
    };
    for (std::size_t i = 0; i < n; ++i) {
        const SickNote &note = index.notes.at(qsizetype(i));
        // A note whose owner is missing or not among the accounts gets the empty key.
        const bool known = note.accountId && index.accountsById.contains(*note.accountId);
        const QString owner = known ? *note.accountId : QString();
        index.ownerKey[i] = distinctKey(ownerKeys, owner, [&]() {
            index.owners.append(sickNoteOwnerName(note.accountId, index.accountsById));
        });
        index.statusKey[i] = distinctKey(statusKeys, note.status, [&]() {
            index.upperStatus.append(note.status.toUpper());
            index.statusLabels.append(sickStatusLabel(note.status));
        });
        index.firstKey[i] = dayOf(note.start);
        index.lastKey[i] = dayOf(note.end);
        // The count includes both ends: a start and end on the same day give 1, the 3rd to the 5th
        // gives 3.
        index.days[i] =
            int(index.dayDates.at(index.firstKey[i]).daysTo(index.dayDates.at(index.lastKey[i]))) + 1;
        index.startMs[i] = note.start.toMSecsSinceEpoch();
        index.endMs[i] = note.end.toMSecsSinceEpoch();
        index.certificate[i] = hasCertificate(note) ? 1 : 0;
    }
    // Lower-cased copies, one per key, for the search's case-folded matching.
    for (const QString &owner : std::as_const(index.owners))
        index.foldedOwners.append(owner.toLower());
    for (const QString &label : std::as_const(index.statusLabels))
        index.foldedLabels.append(label.toLower());

    // Ranks: names and statuses in compareTexts order, periods by start
    // then end, days as numbers; equal keys share one.
    std::vector<QString> ownerTexts(index.owners.cbegin(), index.owners.cend());
    int owners = 0;
    // Ranks are computed over the distinct owner texts and then spread to each note through its
    // key.
    const std::vector<int> ownerRank = denseRanks(ownerTexts, lessText, &owners);
    index.ranks[kSickOwnerColumn] = ranksByKey(index.ownerKey, ownerRank);
    index.rankCounts[kSickOwnerColumn] = owners;
    // The pairs compare by start and then by end, so periods with the same start order by their
    // end.
    std::vector<std::pair<qint64, qint64>> periods(n);
    for (std::size_t i = 0; i < n; ++i)
        periods[i] = {index.startMs[i], index.endMs[i]};
    index.ranks[kSickPeriodColumn] =
        denseRanks(periods, std::less<std::pair<qint64, qint64>>(), &index.rankCounts[kSickPeriodColumn]);
    index.ranks[kSickDaysColumn] =
        denseRanks(index.days, std::less<int>(), &index.rankCounts[kSickDaysColumn]);
    std::vector<QString> upperTexts(index.upperStatus.cbegin(), index.upperStatus.cend());
    int statuses = 0;
    // Statuses are ranked by their upper-cased text, so keys such as "krank" and "KRANK" share one
    // rank.
    const std::vector<int> statusRank = denseRanks(upperTexts, lessText, &statuses);
    index.ranks[kSickStatusColumn] = ranksByKey(index.statusKey, statusRank);
    index.rankCounts[kSickStatusColumn] = statuses;

    index.yearChips = yearChipValues(index.dayDates);
    // One chip per distinct upper-cased status, in rank order.
    std::vector<qsizetype> byRank(std::size_t(statuses), -1);
    for (std::size_t key = 0; key < statusRank.size(); ++key) {
        if (byRank[std::size_t(statusRank[key])] < 0)
            byRank[std::size_t(statusRank[key])] = qsizetype(key);
    }
    for (const qsizetype key : byRank)
        index.statusChips.append(index.upperStatus.at(key));
    return index;
}

int compareSickNotes(const SickIndex &index, qsizetype a, qsizetype b, int column, bool ascending) {
    // A column that cannot be sorted orders notes by their start time.
    if (!sickColumnSortable(column)) {
        return directed(compareIntegers(index.startMs[std::size_t(a)], index.startMs[std::size_t(b)]),
                        ascending);
    }
    const std::vector<int> &ranks = index.ranks[std::size_t(column)];
    return directed(compareIntegers(ranks[std::size_t(a)], ranks[std::size_t(b)]), ascending);
}

void sortSickPositions(const SickIndex &index, QList<qsizetype> &order, int column, bool ascending) {
    if (!sickColumnSortable(column)) {
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return compareSickNotes(index, a, b, column, ascending) < 0;
        });
        return;
    }
    // Sortable columns sort by their precomputed ranks, given the number of distinct ranks.
    stableSortByRank(order, index.ranks[std::size_t(column)], index.rankCounts[std::size_t(column)],
                     ascending);
}

// Decides once per distinct owner, long date and status label whether it holds the query, so
// testing a note needs only lookups by key.
SickSearch::SickSearch(const SickIndex &index, const QString &query)
    : m_index(&index)
    , m_owners(textsHolding(index.foldedOwners, query))
    , m_days(textsHolding(index.longDays, query))
    , m_labels(textsHolding(index.foldedLabels, query)) {}

QList<qsizetype> sickNotesPassingChips(const SickIndex &index, const QList<qsizetype> &order,
                                       const SickFilters &filters, qint64 now) {
    // With no chip active, the order is returned unchanged.
    if (!filters.selectedYear && !filters.statusFilter && !filters.currentOnly &&
        !filters.withCertificateOnly)
        return order;
    // Which distinct days lie in the year and which statuses are the chosen
    // one, each decided once. A year chip whose text is not the decimal
    // text of a number matches no day.
    std::vector<char> inYear;
    if (filters.selectedYear) {
        bool ok = false;
        const int year = filters.selectedYear->toInt(&ok);
        const bool valid = ok && QString::number(year) == *filters.selectedYear;
        inYear.resize(std::size_t(index.dayDates.size()));
        for (qsizetype i = 0; i < index.dayDates.size(); ++i)
            inYear[std::size_t(i)] = valid && index.dayDates.at(i).year() == year ? 1 : 0;
    }
    std::vector<char> chosen;
    if (filters.statusFilter) {
        const QString status = filters.statusFilter->toUpper();
        chosen.resize(std::size_t(index.upperStatus.size()));
        for (qsizetype i = 0; i < index.upperStatus.size(); ++i)
            chosen[std::size_t(i)] = index.upperStatus.at(i) == status ? 1 : 0;
    }
    QList<qsizetype> passed;
    passed.reserve(order.size());
    for (const qsizetype position : order) {
        const std::size_t at = std::size_t(position);
        // A note passes the year filter if its first or last day falls in that year; a note from
        // 28.12.2023 to 03.01.2024 passes for both 2023 and 2024.
        if (!inYear.empty() && !inYear[std::size_t(index.firstKey[at])] &&
            !inYear[std::size_t(index.lastKey[at])])
            continue;
        if (!chosen.empty() && !chosen[std::size_t(index.statusKey[at])])
            continue;
        // Whether a note is current depends on the instant passed in, so this test can change
        // between calls.
        if (filters.currentOnly && !index.isCurrentAt(position, now))
            continue;
        if (filters.withCertificateOnly && !index.certificate[at])
            continue;
        passed.append(position);
    }
    return passed;
}

QList<qsizetype> filteredSickPositions(const SickIndex &index, const QList<qsizetype> &order,
                                       const SickFilters &filters, qint64 now) {
    // Gives the same positions as the state's filtering, without its cached search.
    QList<qsizetype> passed = sickNotesPassingChips(index, order, filters, now);
    const std::optional<QString> query = searchQuery(filters.search);
    if (!query)
        return passed;
    const SickSearch holds(index, *query);
    passed.removeIf([&holds](qsizetype position) { return !holds(position); });
    return passed;
}

SickSummary sickSummary(const SickIndex &index, const QList<qsizetype> &positions, qint64 now) {
    SickSummary summary;
    // Counts every position passed in; the other totals add up over the same positions.
    summary.notes = positions.size();
    for (const qsizetype position : positions) {
        summary.days += index.daysOf(position);
        summary.current += index.isCurrentAt(position, now) ? 1 : 0;
        summary.withCertificate += index.hasCertificateAt(position) ? 1 : 0;
    }
    return summary;
}

} // namespace quorvel::app::admin
