/*
 * Builds the per-account columns that the account list sorts, searches and filters on, and reads
 * them back. accountIndex takes the accounts over, starts the three text-rank columns and the
 * local times on worker threads, runs the caller's pass once the local times are in, and fills
 * search texts and masks in slices of 4096 meanwhile. Every worker captures locals by reference,
 * so each is waited for (result() or waitForFinished) before accountIndex returns.
 * accountSortOrder and accountsPassingChips take lists of positions into index.accounts and return
 * them reordered or thinned, never touching the accounts.
 */
#include "app/admin/accounts/account_index.h"

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/local_clock.h"
#include "app/admin/common/parallel_slices.h"
#include "app/admin/common/rank_sort.h"
#include "app/core/vocabulary/account_text.h"

#include <QHash>

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace quorvel::app::admin {

namespace {

// Ranks of the column's texts in compareTexts order; equal texts share one.
// Each distinct text is sorted once: names and scope texts repeat a lot.
std::vector<int> textRanks(const QList<Account> &accounts, int column) {
    // ids maps a text to its id, distinct holds each text once in id order, and idOf holds each
    // account's text id.
    QHash<QString, int> ids;
    std::vector<QString> distinct;
    std::vector<int> idOf;
    idOf.reserve(std::size_t(accounts.size()));
    // The scope texts follow from the scope lists: each list's text is made once.
    std::unordered_map<qint64, int> idOfScopes;
    for (const Account &account : accounts) {
        std::optional<qint64> scopes;
        // Accounts whose scope lists share a key reuse the first one's id without building the
        // text again; a list with no key falls through to the plain text lookup.
        if (column == kAccountScopesColumn) {
            scopes = accountScopesKey(account.scopes);
            if (scopes) {
                const auto known = idOfScopes.find(*scopes);
                if (known != idOfScopes.end()) {
                    idOf.push_back(known->second);
                    continue;
                }
            }
        }
        const QString key = accountTextSortKey(account, column);
        // A new scope key can still yield a text seen before, so it takes the existing id when
        // there is one.
        if (scopes) {
            const auto known = ids.constFind(key);
            const int id = known != ids.cend() ? *known : int(distinct.size());
            idOfScopes.emplace(*scopes, id);
            if (known == ids.cend()) {
                ids.insert(key, id);
                distinct.push_back(key);
            }
            idOf.push_back(id);
            continue;
        }
        const auto known = ids.constFind(key);
        if (known != ids.cend()) {
            idOf.push_back(*known);
            continue;
        }
        const int id = int(distinct.size());
        ids.insert(key, id);
        distinct.push_back(key);
        idOf.push_back(id);
    }
    // Ranks are computed over the distinct texts only, then spread back: texts "b", "a", "b" give
    // ids 0, 1, 0, and ranks b = 1, a = 0 turn into 1, 0, 1.
    const std::vector<int> distinctRanks =
        denseRanks(distinct, [](const QString &a, const QString &b) { return compareTexts(a, b) < 0; });
    std::vector<int> ranks(idOf.size());
    for (std::size_t i = 0; i < idOf.size(); ++i)
        ranks[i] = distinctRanks[std::size_t(idOf[i])];
    return ranks;
}

} // namespace

AccountIndex accountIndex(QList<Account> accounts, const std::function<void(AccountIndex &)> &pass) {
    AccountIndex index;
    index.accounts = std::move(accounts);
    const qsizetype count = index.accounts.size();
    // The ranks sort on their own threads while the slices below run.
    const QList<Account> &all = index.accounts;
    QFuture<std::vector<int>> names =
        QtConcurrent::run([&all]() { return textRanks(all, kAccountNameColumn); });
    QFuture<std::vector<int>> emails =
        QtConcurrent::run([&all]() { return textRanks(all, kAccountEmailColumn); });
    QFuture<std::vector<int>> scopes =
        QtConcurrent::run([&all]() { return textRanks(all, kAccountScopesColumn); });
    // One clock for all: it asks the zone once per day, and the zone is read
    // under the C library's lock, so threads would only wait for each other.
    QFuture<std::vector<AccountLocalTimes>> locals = QtConcurrent::run([&all]() {
        std::vector<AccountLocalTimes> times;
        times.reserve(std::size_t(all.size()));
        LocalClock clock;
        // Instants go in as UTC; the clock turns them into local days and times.
        const auto utc = [](Instant instant) {
            return QDateTime::fromMSecsSinceEpoch(instant.toMSecsSinceEpoch(), Qt::UTC);
        };
        for (const Account &account : all) {
            AccountLocalTimes local{clock.dateOf(utc(account.created)), clock.timeOf(utc(account.created)),
                                    std::nullopt};
            // onboardDay stays none for accounts without onboard.
            if (account.onboard)
                local.onboardDay = clock.dateOf(utc(*account.onboard));
            times.push_back(local);
        }
        return times;
    });
    // The pass reads the accounts and their local times alone: it runs
    // beside the search texts.
    QFuture<void> passed = QtConcurrent::run([&index, &locals, &pass]() {
        index.local = locals.result();
        if (pass)
            pass(index);
    });
    // All columns are sized up front so each slice writes only its own indices and nothing
    // reallocates under another slice.
    index.searchTexts.resize(count);
    index.searchMasks.resize(std::size_t(count));
    index.scopeMasks.resize(std::size_t(count));
    index.verified.resize(std::size_t(count));
    index.bae.resize(std::size_t(count));
    forEachSlice(count, 4096, [&index](qsizetype begin, qsizetype end) {
        // Scope and working-day texts repeat a lot: each is made once a slice.
        std::unordered_map<qint64, QString> scopeTexts;
        std::unordered_map<qint64, QString> workingDaysTexts;
        for (qsizetype i = begin; i < end; ++i) {
            const Account &account = index.accounts.at(i);
            const std::size_t at = std::size_t(i);
            const std::optional<qint64> scopes = accountScopesKey(account.scopes);
            QString scopeText;
            if (!scopes) {
                scopeText = accountScopeText(account);
            } else {
                auto known = scopeTexts.find(*scopes);
                if (known == scopeTexts.end())
                    known = scopeTexts.emplace(*scopes, accountScopeText(account)).first;
                scopeText = known->second;
            }
            auto days = workingDaysTexts.find(account.workingDays);
            if (days == workingDaysTexts.end())
                days =
                    workingDaysTexts.emplace(account.workingDays, weekdayMaskText(account.workingDays)).first;
            index.searchTexts[i] = accountSearchText(account, scopeText, days->second);
            index.searchMasks[at] = textMask(index.searchTexts.at(i));
            index.scopeMasks[at] = accountScopeMask(account.scopes);
            index.verified[at] = account.verified;
            index.bae[at] = account.bae;
        }
    });
    // The pass fills index.local, which the year chips below read.
    passed.waitForFinished();
    QList<QDate> createdDays;
    createdDays.reserve(count);
    for (const AccountLocalTimes &local : index.local)
        createdDays.append(local.createdDay);
    index.yearChips = yearChipValues(createdDays);
    index.scopeChips = accountScopeChipValues(index.accounts);
    // Each result() waits for its thread if it is still sorting.
    index.nameRank = names.result();
    index.emailRank = emails.result();
    index.scopeRank = scopes.result();
    return index;
}

QList<qsizetype> accountSortOrder(const AccountIndex &index, const QList<qsizetype> &arranged, int column,
                                  bool ascending) {
    // The keys in the arrangement, then the same sort as over the accounts
    // so arranged: equal keys compare equal either way, so ties land alike.
    std::vector<qint64> keys;
    keys.reserve(std::size_t(arranged.size()));
    // Text columns sort by their precomputed ranks; any other column by its numeric key.
    const std::vector<int> *ranks = column == kAccountNameColumn     ? &index.nameRank
                                    : column == kAccountEmailColumn  ? &index.emailRank
                                    : column == kAccountScopesColumn ? &index.scopeRank
                                                                     : nullptr;
    for (const qsizetype position : arranged)
        keys.push_back(ranks ? (*ranks)[std::size_t(position)]
                             : accountNumericSortKey(index.accounts.at(position), column));
    // order indexes into arranged: arranged 5, 2, 9 with keys 3, 1, 2 sorts ascending to 2, 9, 5.
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&keys, ascending](qsizetype a, qsizetype b) {
        return directed(compareIntegers(keys[std::size_t(a)], keys[std::size_t(b)]), ascending) < 0;
    });
    QList<qsizetype> sorted;
    sorted.reserve(arranged.size());
    for (const qsizetype at : order)
        sorted.append(arranged.at(at));
    return sorted;
}

QList<qsizetype> accountsPassingChips(const AccountIndex &index, const QList<qsizetype> &order,
                                      const AccountFilters &filters) {
    // Status filters only when exactly one of the two flags is set; both or neither means no
    // status filter.
    const bool byStatus = filters.verifiedOnly != filters.unverifiedOnly;
    // With no chip selected the order comes back unchanged.
    if (!filters.selectedYear && !byStatus && filters.selectedScopes.isEmpty())
        return order;
    // The chips as accountPassesChips reads them, over the index's own columns.
    std::optional<int> year;
    bool anyYear = true;
    if (filters.selectedYear) {
        bool number = false;
        const int y = filters.selectedYear->toInt(&number);
        anyYear = false;
        // The year text must round-trip exactly: "2024" selects 2024, but "02024" or " 2024"
        // leaves year none while anyYear is false, so no account passes.
        if (number && QString::number(y) == *filters.selectedYear)
            year = y;
    }
    const quint64 scopes = accountScopeMask(filters.selectedScopes);
    QList<qsizetype> passed;
    passed.reserve(order.size());
    for (const qsizetype position : order) {
        const std::size_t at = std::size_t(position);
        if (!anyYear) {
            const QDate day = index.local[at].createdDay;
            // Accounts with an invalid creation day never pass a year chip.
            if (!year || !day.isValid() || day.year() != *year)
                continue;
        }
        if (byStatus && bool(index.verified[at]) != filters.verifiedOnly)
            continue;
        // An account passes the scope chips if it has any one of the selected scopes.
        if (scopes && !(index.scopeMasks[at] & scopes))
            continue;
        passed.append(position);
    }
    return passed;
}

// Each scope sets the bit of its enum value; the & 63 keeps the shift within 0 to 63, so scope 3
// sets bit 8.
quint64 accountScopeMask(const QList<UserScope> &scopes) {
    quint64 mask = 0;
    for (const UserScope scope : scopes)
        mask |= quint64(1) << (int(scope) & 63);
    return mask;
}

} // namespace quorvel::app::admin
