#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::app::admin {

// The key of `value` among the distinct values a load's index met so far:
// keys count up from 0 as values first appear, and `add` runs once per new
// value (to append its texts), so each record keeps an integer and each
// distinct text is made once.
template <typename Key, typename Add> int distinctKey(QHash<Key, int> &keys, const Key &value, Add add) {
    const auto known = keys.constFind(value);
    if (known != keys.cend())
        return *known;
    const int key = int(keys.size());
    add();
    keys.insert(value, key);
    return key;
}

// Per distinct text (already folded), whether it holds the query: what a
// search decides once per text instead of once per record.
inline std::vector<char> textsHolding(const QStringList &folded, const QString &query) {
    std::vector<char> hits(std::size_t(folded.size()));
    for (qsizetype i = 0; i < folded.size(); ++i)
        hits[std::size_t(i)] = folded.at(i).contains(query) ? 1 : 0;
    return hits;
}

} // namespace quorvel::app::admin
