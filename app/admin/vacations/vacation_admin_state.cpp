#include "app/admin/vacations/vacation_admin_state.h"

#include "app/admin/common/admin_log.h"
#include "app/core/api/joined_calls.h"
#include "app/core/model/errors.h"

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <exception>
#include <utility>

namespace quorvel::app::admin {

namespace {

// Both lists at once, then the rows with their requesters. Runs on copies of
// the callables, so it outlives a closed page.
QCoro::Task<QList<VacationRow>> fetchRows(VacationServices services) {
    try {
        co_await QCoro::sleepFor(std::chrono::milliseconds(VacationAdminState::kLoadDelayMs));
        QCoro::Task<QList<VacationRequest>> requestsTask = services.fetchVacations();
        QCoro::Task<QList<Account>> accountsTask = services.fetchAccounts();
        QList<VacationRequest> requests;
        QList<Account> accounts;
        std::exception_ptr failure;
        QCoro::Task<> first = awaitJoined(std::move(requestsTask), requests, failure);
        co_await std::move(first);
        QCoro::Task<> second = awaitJoined(std::move(accountsTask), accounts, failure);
        co_await std::move(second);
        if (failure)
            std::rethrow_exception(failure);
        QList<VacationRow> rows = vacationRows(requests, accountsById(accounts));
        co_return rows;
    } catch (const std::exception &error) {
        qCWarning(lcAdmin).noquote() << u"Fehler Urlaub-Admin: " % errorText(error);
        throw;
    }
}

} // namespace

VacationAdminState::VacationAdminState(VacationServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_load(QStringLiteral("Fehler beim Laden der Urlaubsdaten: "), this) {
    connect(&m_load, &ListLoadSequence::loadingChanged, this, &VacationAdminState::changed);
    connect(&m_load, &ListLoadSequence::failed, this, &VacationAdminState::loadFailed);
}

QCoro::Task<> VacationAdminState::loadVacationAdminData() {
    const VacationServices services = m_services;
    return m_load.load<VacationRow>([services]() { return fetchRows(services); },
                                    [this](QList<VacationRow> rows) { applyRows(std::move(rows)); });
}

void VacationAdminState::applyRows(QList<VacationRow> rows) {
    m_rows = std::move(rows);
    ++m_generation;
    m_yearChips = vacationYearChips(m_rows);
    m_statusChips = vacationStatusChips(m_rows);
    m_typeChips = vacationTypeChips(m_rows);
    m_order = vacationSortOrder(m_rows, m_sort.column, m_sort.ascending);
    Q_EMIT changed();
}

QList<VacationRow> VacationAdminState::sortedRows() const {
    QList<VacationRow> sorted;
    sorted.reserve(m_order.size());
    for (const qsizetype position : m_order)
        sorted.append(m_rows.at(position));
    return sorted;
}

void VacationAdminState::setSearch(const QString &search) {
    m_filters.search = search;
    Q_EMIT changed();
}

void VacationAdminState::tapYearChip(const QString &year) {
    m_filters.selectedYear = choiceAfterChipTap(m_filters.selectedYear, year);
    Q_EMIT changed();
}

void VacationAdminState::tapStatusChip(const QString &status) {
    m_filters.statusFilter = choiceAfterChipTap(m_filters.statusFilter, status);
    Q_EMIT changed();
}

void VacationAdminState::tapTypeChip(const QString &type) {
    m_filters.typeFilter = choiceAfterChipTap(m_filters.typeFilter, type);
    Q_EMIT changed();
}

void VacationAdminState::toggleCurrentOnly() {
    m_filters.currentOnly = !m_filters.currentOnly;
    Q_EMIT changed();
}

void VacationAdminState::toggleOpenOnly() {
    m_filters.openOnly = !m_filters.openOnly;
    Q_EMIT changed();
}

void VacationAdminState::tapHeader(int column) {
    const SortState next = sortAfterHeaderTap(m_sort, column, vacationColumnSortable(column));
    if (next == m_sort)
        return;
    m_sort = next;
    m_order = vacationSortOrder(m_rows, m_sort.column, m_sort.ascending);
    Q_EMIT changed();
}

} // namespace quorvel::app::admin
