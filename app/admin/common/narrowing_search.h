#pragma once

#include <QList>
#include <QString>

namespace quorvel::app::admin {

// The matches of the last search, so that a query holding the last one (a
// letter typed on) looks only at those matches instead of every candidate.
class NarrowingSearch {
public:
    // The candidates (positions, in order) that `holds` accepts for the
    // query. `scope` must change whenever the candidates would: a load, a
    // sort, another filter.
    template <typename Candidates, typename Holds>
    QList<qsizetype> matches(quint64 scope, const QString &query, Candidates candidates, Holds holds) {
        const bool narrows = m_valid && scope == m_scope && query.contains(m_query);
        QList<qsizetype> found = narrows ? m_matches : candidates();
        found.removeIf([&holds](qsizetype position) { return !holds(position); });
        m_valid = true;
        m_scope = scope;
        m_query = query;
        m_matches = found;
        return found;
    }

private:
    bool m_valid = false;
    quint64 m_scope = 0;
    QString m_query;
    QList<qsizetype> m_matches;
};

} // namespace quorvel::app::admin
