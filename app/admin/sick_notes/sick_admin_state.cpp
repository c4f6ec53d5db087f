/*
 * Holds the sick-note page's data and filters, and turns user actions into re-sorted or
 * re-filtered positions. A load runs through ListLoadSequence: fetchIndexed fetches the data,
 * builds the SickIndex and runs the index pass off the UI thread, then applyIndex installs the
 * result, bumps the generation and rebuilds the sort order. Filter changes update SickFilters,
 * count a candidate change where the chip-filtered set changes, and emit changed().
 * filteredPositions applies the chip filters first and then narrows the result by search through
 * m_search.
 */
#include "app/admin/sick_notes/sick_admin_state.h"

#include "app/admin/common/off_thread.h"

#include <QPointer>

#include <numeric>
#include <utility>

namespace quorvel::app::admin {

SickAdminState::SickAdminState(FetchData fetch, Now now, QObject *parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
    , m_now(std::move(now))
    , m_load(QStringLiteral("Fehler: "), this) {
    // The page only shows its failures.
    m_load.setLogsFailures(false);
    // Flips of the loading flag reach the page as changed(), so render() can show or hide the
    // loading state.
    connect(&m_load, &ListLoadSequence::loadingChanged, this, &SickAdminState::changed);
    connect(&m_load, &ListLoadSequence::failed, this, &SickAdminState::loadFailed);
}

// Static and given copies of the fetch and the pass, so the work never touches the state object.
QCoro::Task<SickIndex> SickAdminState::fetchIndexed(FetchData fetch, IndexPass pass) {
    QCoro::Task<SickAdminData> fetching = fetch();
    SickAdminData data = co_await std::move(fetching);
    // The data is moved into the worker lambda, so indexing and the pass run on their own copy
    // away from the UI thread.
    QCoro::Task<SickIndex> indexing = offThread([data = std::move(data), pass = std::move(pass)]() {
        SickIndex index = sickIndex(data.notes, data.accounts);
        if (pass)
            pass(index);
        return index;
    });
    SickIndex index = co_await std::move(indexing);
    co_return index;
}

QCoro::Task<> SickAdminState::loadSickAdminData() {
    // The load keeps its own copies of the fetch and the pass, so it outlives a closed page.
    const FetchData fetch = m_fetch;
    const IndexPass pass = m_indexPass;
    return m_load.loadValue<SickIndex>([fetch, pass]() { return fetchIndexed(fetch, pass); },
                                       [this](SickIndex index) { applyIndex(std::move(index)); });
}

QCoro::Task<> SickAdminState::repeatIndexPass() {
    const QPointer<SickAdminState> self(this);
    // The generation at the start of the pass; a load that applies meanwhile changes it.
    const quint64 generation = m_generation;
    // With no pass installed there is nothing to repeat and no changed() is emitted.
    if (!m_indexPass)
        co_return;
    // The worker gets a copy of the index, so the UI keeps reading m_index while the pass runs.
    QCoro::Task<SickIndex> passing = offThread([index = m_index, pass = m_indexPass]() mutable {
        pass(index);
        return index;
    });
    SickIndex index = co_await std::move(passing);
    if (!self || self->m_generation != generation)
        co_return;
    self->m_index = std::move(index);
    Q_EMIT self->changed();
}

void SickAdminState::applyIndex(SickIndex index) {
    m_index = std::move(index);
    ++m_generation;
    candidatesChanged();
    // The order starts as the identity, for example [0, 1, 2] for three notes, and is then sorted.
    m_order = QList<qsizetype>(m_index.size());
    std::iota(m_order.begin(), m_order.end(), qsizetype(0));
    // The current sort is reapplied, so a column choice survives a reload.
    sortSickPositions(m_index, m_order, m_sort.column, m_sort.ascending);
    Q_EMIT changed();
}

QList<SickNote> SickAdminState::notes() const {
    QList<SickNote> sorted;
    sorted.reserve(m_order.size());
    for (const qsizetype position : m_order)
        sorted.append(m_index.notes.at(position));
    return sorted;
}

QList<qsizetype> SickAdminState::filteredPositions() const {
    // The clock is read once per call, so every note is tested against the same instant.
    const qint64 now = m_now();
    if (m_filters.currentOnly)
        ++m_candidates;
    const auto candidates = [this, now]() {
        return sickNotesPassingChips(m_index, m_order, m_filters, now);
    };
    const std::optional<QString> query = searchQuery(m_filters.search);
    // With no search the chip-filtered positions are the result.
    if (!query)
        return candidates();
    const SickSearch holds(m_index, *query);
    // The candidate counter lets m_search tell whether the chip-filtered set changed since its
    // last query.
    return m_search.matches(m_candidates, *query, candidates, holds);
}

void SickAdminState::setSearch(const QString &search) {
    // The search does not count as a candidate change, since it only narrows within the
    // candidates.
    m_filters.search = search;
    Q_EMIT changed();
}

void SickAdminState::tapYearChip(const QString &year) {
    m_filters.selectedYear = choiceAfterChipTap(m_filters.selectedYear, year);
    candidatesChanged();
    Q_EMIT changed();
}

void SickAdminState::tapStatusChip(const QString &status) {
    // The status is upper-cased so it compares with the index's upper-cased statuses.
    m_filters.statusFilter = choiceAfterChipTap(m_filters.statusFilter, status.toUpper());
    candidatesChanged();
    Q_EMIT changed();
}

void SickAdminState::toggleCurrentOnly() {
    m_filters.currentOnly = !m_filters.currentOnly;
    candidatesChanged();
    Q_EMIT changed();
}

void SickAdminState::toggleWithCertificateOnly() {
    m_filters.withCertificateOnly = !m_filters.withCertificateOnly;
    candidatesChanged();
    Q_EMIT changed();
}

void SickAdminState::tapHeader(int column) {
    const SortState next = sortAfterHeaderTap(m_sort, column, sickColumnSortable(column));
    // A tap that leaves the sort unchanged emits nothing.
    if (next == m_sort)
        return;
    m_sort = next;
    sortSickPositions(m_index, m_order, m_sort.column, m_sort.ascending);
    // Re-sorting changes the order of the candidates, so the search must not reuse its old list.
    candidatesChanged();
    Q_EMIT changed();
}

} // namespace quorvel::app::admin
