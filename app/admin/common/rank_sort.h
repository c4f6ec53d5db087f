#pragma once

#include <QList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace quorvel::app::admin {

// Dense ranks of keys in their order (equal keys share one rank), made once
// per load so a sort compares integers; `less` orders the keys.
template <typename Key, typename Less>
std::vector<int> denseRanks(const std::vector<Key> &keys, Less less, int *rankCount = nullptr) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return less(keys[a], keys[b]); });
    std::vector<int> ranks(keys.size());
    int rank = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || less(keys[order[i - 1]], keys[order[i]]))
            ++rank;
        ranks[order[i]] = rank;
    }
    if (rankCount)
        *rankCount = rank + 1;
    return ranks;
}

// `order` (positions) sorted stably by the positions' ranks: what
// std::stable_sort by the ranked keys gives (ties keep their order in
// `order`), in linear time.
inline void stableSortByRank(QList<qsizetype> &order, const std::vector<int> &rankOf, int rankCount,
                             bool ascending) {
    std::vector<qsizetype> starts(std::size_t(rankCount) + 1, 0);
    for (const qsizetype position : std::as_const(order)) {
        const int rank = rankOf[std::size_t(position)];
        ++starts[std::size_t(ascending ? rank : rankCount - 1 - rank) + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    QList<qsizetype> sorted(order.size());
    for (const qsizetype position : std::as_const(order)) {
        const int rank = rankOf[std::size_t(position)];
        sorted[starts[std::size_t(ascending ? rank : rankCount - 1 - rank)]++] = position;
    }
    order = std::move(sorted);
}

} // namespace quorvel::app::admin
