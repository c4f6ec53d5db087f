#include "app/admin/accounts/account_index.h"

#include "app/admin/common/admin_rules.h"
#include "app/admin/common/local_clock.h"

#include <algorithm>
#include <numeric>

namespace quorvel::app::admin {

namespace {

// Ranks of the column's texts in compareTexts order; equal texts share one.
std::vector<int> textRanks(const QList<Account> &accounts, int column) {
    std::vector<QString> keys;
    keys.reserve(std::size_t(accounts.size()));
    for (const Account &account : accounts)
        keys.push_back(accountTextSortKey(account, column));
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return compareTexts(keys[std::size_t(a)], keys[std::size_t(b)]) < 0;
    });
    std::vector<int> ranks(keys.size());
    int rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compareTexts(keys[std::size_t(order[i - 1])], keys[std::size_t(order[i])]) != 0)
            ++rank;
        ranks[std::size_t(order[i])] = rank;
    }
    return ranks;
}

} // namespace

AccountIndex accountIndex(QList<Account> accounts) {
    AccountIndex index;
    index.accounts = std::move(accounts);
    index.searchTexts.reserve(index.accounts.size());
    index.local.reserve(std::size_t(index.accounts.size()));
    LocalClock clock;
    const auto utc = [](Instant instant) {
        return QDateTime::fromMSecsSinceEpoch(instant.toMSecsSinceEpoch(), Qt::UTC);
    };
    QList<QDate> createdDays;
    createdDays.reserve(index.accounts.size());
    for (const Account &account : std::as_const(index.accounts)) {
        index.searchTexts.append(accountSearchText(account));
        AccountLocalTimes local{clock.dateOf(utc(account.created)), clock.timeOf(utc(account.created)),
                                std::nullopt};
        if (account.onboard)
            local.onboardDay = clock.dateOf(utc(*account.onboard));
        createdDays.append(local.createdDay);
        index.local.push_back(local);
    }
    index.nameRank = textRanks(index.accounts, kAccountNameColumn);
    index.emailRank = textRanks(index.accounts, kAccountEmailColumn);
    index.scopeRank = textRanks(index.accounts, kAccountScopesColumn);
    index.yearChips = yearChipValues(createdDays);
    index.scopeChips = accountScopeChipValues(index.accounts);
    return index;
}

QList<qsizetype> accountSortOrder(const AccountIndex &index, const QList<qsizetype> &arranged, int column,
                                  bool ascending) {
    // The keys in the arrangement, then the same sort as over the accounts
    // so arranged: equal keys compare equal either way, so ties land alike.
    std::vector<qint64> keys;
    keys.reserve(std::size_t(arranged.size()));
    const std::vector<int> *ranks = column == kAccountNameColumn     ? &index.nameRank
                                    : column == kAccountEmailColumn  ? &index.emailRank
                                    : column == kAccountScopesColumn ? &index.scopeRank
                                                                     : nullptr;
    for (const qsizetype position : arranged)
        keys.push_back(ranks ? (*ranks)[std::size_t(position)]
                             : accountNumericSortKey(index.accounts.at(position), column));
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
    if (!filters.selectedYear && filters.verifiedOnly == filters.unverifiedOnly &&
        filters.selectedScopes.isEmpty())
        return order;
    QList<qsizetype> passed;
    for (const qsizetype position : order) {
        if (accountPassesChips(index.accounts.at(position), index.local[std::size_t(position)].createdDay,
                               filters))
            passed.append(position);
    }
    return passed;
}

} // namespace quorvel::app::admin
