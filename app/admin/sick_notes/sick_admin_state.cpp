#include "app/admin/sick_notes/sick_admin_state.h"

#include <utility>

namespace quorvel::app::admin {

SickAdminState::SickAdminState(FetchData fetch, Now now, QObject *parent)
    : QObject(parent)
    , m_fetch(std::move(fetch))
    , m_now(std::move(now))
    , m_load(QStringLiteral("Fehler: "), this) {
    // The page only shows its failures.
    m_load.setLogsFailures(false);
    connect(&m_load, &ListLoadSequence::loadingChanged, this, &SickAdminState::changed);
    connect(&m_load, &ListLoadSequence::failed, this, &SickAdminState::loadFailed);
}

QCoro::Task<> SickAdminState::loadSickAdminData() {
    return m_load.loadValue<SickAdminData>(m_fetch, [this](SickAdminData data) { apply(std::move(data)); });
}

void SickAdminState::apply(SickAdminData data) {
    m_accountsById.clear();
    m_accountsById.reserve(data.accounts.size());
    // A later account with the same id replaces an earlier one.
    for (Account &account : data.accounts)
        m_accountsById.insert(account.id, std::move(account));
    m_rows.clear();
    m_rows.reserve(data.notes.size());
    for (SickNote &note : data.notes)
        m_rows.append(sickRow(std::move(note), m_accountsById));
    sortSickRows(m_rows, m_sort.column, m_sort.ascending);
    ++m_generation;
    Q_EMIT changed();
}

void SickAdminState::setSearch(const QString &search) {
    m_filters.search = search;
    Q_EMIT changed();
}

void SickAdminState::tapYearChip(const QString &year) {
    m_filters.selectedYear = choiceAfterChipTap(m_filters.selectedYear, year);
    Q_EMIT changed();
}

void SickAdminState::tapStatusChip(const QString &status) {
    m_filters.statusFilter = choiceAfterChipTap(m_filters.statusFilter, status.toUpper());
    Q_EMIT changed();
}

void SickAdminState::toggleCurrentOnly() {
    m_filters.currentOnly = !m_filters.currentOnly;
    Q_EMIT changed();
}

void SickAdminState::toggleWithCertificateOnly() {
    m_filters.withCertificateOnly = !m_filters.withCertificateOnly;
    Q_EMIT changed();
}

void SickAdminState::tapHeader(int column) {
    const SortState next = sortAfterHeaderTap(m_sort, column, sickColumnSortable(column));
    if (next == m_sort)
        return;
    m_sort = next;
    sortSickRows(m_rows, m_sort.column, m_sort.ascending);
    Q_EMIT changed();
}

} // namespace quorvel::app::admin
