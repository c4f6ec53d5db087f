#include "app/admin/payslips/payslip_admin_state.h"

#include "app/admin/common/admin_log.h"
#include "app/core/api/joined_calls.h"
#include "app/core/model/errors.h"

#include <QPointer>

#include <exception>

#include <utility>

namespace quorvel::app::admin {

PayslipAdminState::PayslipAdminState(PayslipServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_load(QStringLiteral("Fehler: "), this) {
    connect(&m_load, &ListLoadSequence::loadingChanged, this, &PayslipAdminState::changed);
    connect(&m_load, &ListLoadSequence::failed, this, &PayslipAdminState::loadFailed);
}

QCoro::Task<PayslipAdminState::Loaded> PayslipAdminState::fetchBoth(PayslipServices services) {
    // Both requests go out before either is awaited.
    QCoro::Task<QList<Payslip>> payslips = services.fetchPayslips();
    QCoro::Task<QList<Account>> accounts = services.fetchAccounts();
    Loaded loaded;
    std::exception_ptr failure;
    // The second is awaited even when the first failed, so it never runs on unowned.
    QCoro::Task<> first = awaitJoined(std::move(payslips), loaded.payslips, failure);
    co_await std::move(first);
    QCoro::Task<> second = awaitJoined(std::move(accounts), loaded.accounts, failure);
    co_await std::move(second);
    if (failure)
        std::rethrow_exception(failure);
    co_return loaded;
}

QCoro::Task<> PayslipAdminState::loadPayslipAdminData() {
    const PayslipServices services = m_services;
    return m_load.loadValue<Loaded>([services]() { return fetchBoth(services); },
                                    [this](Loaded loaded) { apply(std::move(loaded)); });
}

void PayslipAdminState::apply(Loaded loaded) {
    m_payslips = std::move(loaded.payslips);
    m_accountsById.clear();
    m_accounts.clear();
    QHash<QString, qsizetype> position;
    for (const Account &account : std::as_const(loaded.accounts)) {
        m_accountsById.insert(account.id, account);
        const auto it = position.constFind(account.id);
        if (it != position.cend()) {
            m_accounts[*it] = account;
        } else {
            position.insert(account.id, m_accounts.size());
            m_accounts.append(account);
        }
    }
    resort();
    Q_EMIT changed();
}

QCoro::Task<> PayslipAdminState::loadConfidentialSkip() {
    const QPointer<PayslipAdminState> self(this);
    const auto load = m_services.loadSkipConfidential;
    try {
        QCoro::Task<bool> loading = load();
        const bool skip = co_await std::move(loading);
        if (self)
            self->setSkipConfidential(skip);
    } catch (const std::exception &error) {
        // Without the flag the notice shows, which is the safe side.
        qCWarning(lcAdmin).noquote() << u"payslip_skip_confidential: " + errorText(error);
    }
}

void PayslipAdminState::resort() {
    sortPayslips(m_payslips, m_sort.column, m_sort.ascending, m_accountsById);
}

void PayslipAdminState::setSearch(const QString &search) {
    m_filters.search = search;
    Q_EMIT changed();
}

void PayslipAdminState::tapYearChip(const QString &year) {
    m_filters.selectedYear = choiceAfterChipTap(m_filters.selectedYear, year);
    Q_EMIT changed();
}

void PayslipAdminState::tapHeader(int column) {
    const SortState next = sortAfterHeaderTap(m_sort, column, payslipColumnSortable(column));
    if (next == m_sort)
        return;
    m_sort = next;
    resort();
    Q_EMIT changed();
}

bool PayslipAdminState::beginDownload(const QString &payslipId) {
    if (m_downloadingId)
        return false;
    m_downloadingId = payslipId;
    Q_EMIT changed();
    return true;
}

void PayslipAdminState::endDownload() {
    m_downloadingId.reset();
    Q_EMIT changed();
}

void PayslipAdminState::setSkipConfidential(bool skip) {
    if (m_skipConfidential == skip)
        return;
    m_skipConfidential = skip;
    Q_EMIT changed();
}

} // namespace quorvel::app::admin
