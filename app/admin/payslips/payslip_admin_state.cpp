/*
 * Holds the payslip page's state and drives its loads. loadPayslipAdminData gives ListLoadSequence
 * a factory that fetches payslips and accounts together, builds the index and the one-per-id
 * account list off the UI thread, and hands the result to apply(). apply() installs it on the UI
 * thread, re-sorts the positions under the current sort and bumps the generation. repeatIndexPass
 * reruns the pass on a copy and drops its result if a load applied in between. Filtering is
 * recomputed on each filtered() call, while sorting reorders m_order in place.
 */
#include "app/admin/payslips/payslip_admin_state.h"

#include "app/admin/common/admin_log.h"
#include "app/admin/common/off_thread.h"
#include "app/core/api/joined_calls.h"
#include "app/core/model/errors.h"

#include <QPointer>

#include <exception>
#include <numeric>

#include <utility>

namespace quorvel::app::admin {

PayslipAdminState::PayslipAdminState(PayslipServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_load(QStringLiteral("Fehler: "), this) {
    // Forwarding loadingChanged as changed() lets listeners re-read isLoading() through the same
    // signal as every other change.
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
    // The error is rethrown only after both tasks have finished, so a load fails as a whole and
    // never returns half a Loaded.
    if (failure)
        std::rethrow_exception(failure);
    co_return loaded;
}

QCoro::Task<PayslipAdminState::Prepared>
PayslipAdminState::fetchPrepared(PayslipServices services, std::function<void(PayslipIndex &)> pass) {
    // Static and given copies of the services and the pass, so nothing here touches the object
    // that started the load.
    QCoro::Task<Loaded> fetching = fetchBoth(std::move(services));
    Loaded loaded = co_await std::move(fetching);
    // The lambda owns moved copies of the loaded lists and the pass, since it runs off the UI
    // thread.
    QCoro::Task<Prepared> preparing = offThread([loaded = std::move(loaded), pass = std::move(pass)]() {
        Prepared prepared;
        QHash<QString, qsizetype> position;
        AccountsById byId;
        // position maps an id to its slot in prepared.accounts, so a repeated id overwrites in
        // place: ids a, b, a2 (a2 with id a) give [a2, b], first-seen order with the later account
        // kept; byId's insert likewise keeps the later one.
        for (const Account &account : std::as_const(loaded.accounts)) {
            byId.insert(account.id, account);
            const auto it = position.constFind(account.id);
            if (it != position.cend()) {
                prepared.accounts[*it] = account;
            } else {
                position.insert(account.id, prepared.accounts.size());
                prepared.accounts.append(account);
            }
        }
        prepared.index = payslipIndex(loaded.payslips, std::move(byId));
        // The pass runs here, still off the UI thread, before the index reaches apply().
        if (pass)
            pass(prepared.index);
        return prepared;
    });
    Prepared prepared = co_await std::move(preparing);
    co_return prepared;
}

QCoro::Task<> PayslipAdminState::loadPayslipAdminData() {
    // The factory captures copies rather than this, so the fetch and preparation read no member
    // while they run.
    const PayslipServices services = m_services;
    const std::function<void(PayslipIndex &)> pass = m_indexPass;
    return m_load.loadValue<Prepared>([services, pass]() { return fetchPrepared(services, pass); },
                                      [this](Prepared prepared) { apply(std::move(prepared)); });
}

void PayslipAdminState::apply(Prepared prepared) {
    m_index = std::move(prepared.index);
    m_accounts = std::move(prepared.accounts);
    // The order restarts at 0..n-1 for the new payslips and is sorted by the current column, so a
    // reload keeps the user's sort.
    m_order = QList<qsizetype>(m_index.size());
    std::iota(m_order.begin(), m_order.end(), qsizetype(0));
    sortPayslipPositions(m_index, m_order, m_sort.column, m_sort.ascending);
    // Raising the generation makes any repeatIndexPass still running discard its older index.
    ++m_generation;
    Q_EMIT changed();
}

QCoro::Task<> PayslipAdminState::repeatIndexPass() {
    // Both are taken before the await: the object may be destroyed, or a load may apply, while the
    // pass runs.
    const QPointer<PayslipAdminState> self(this);
    const quint64 generation = m_generation;
    if (!m_indexPass)
        co_return;
    // The pass works on a copy, so m_index stays readable on the UI thread meanwhile.
    QCoro::Task<PayslipIndex> passing = offThread([index = m_index, pass = m_indexPass]() mutable {
        pass(index);
        return index;
    });
    PayslipIndex index = co_await std::move(passing);
    if (!self || self->m_generation != generation)
        co_return;
    self->m_index = std::move(index);
    Q_EMIT self->changed();
}

QList<qsizetype> PayslipAdminState::filtered() const {
    return filterPayslipPositions(m_index, m_order, m_filters);
}

QCoro::Task<> PayslipAdminState::loadConfidentialSkip() {
    const QPointer<PayslipAdminState> self(this);
    // The hook is copied out before the await so the call does not read m_services later.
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

void PayslipAdminState::setSearch(const QString &search) {
    m_filters.search = search;
    Q_EMIT changed();
}

void PayslipAdminState::tapYearChip(const QString &year) {
    m_filters.selectedYear = choiceAfterChipTap(m_filters.selectedYear, year);
    Q_EMIT changed();
}

void PayslipAdminState::tapHeader(int column) {
    // When the tap leaves the sort as it was, nothing is re-sorted and no signal is sent.
    const SortState next = sortAfterHeaderTap(m_sort, column, payslipColumnSortable(column));
    if (next == m_sort)
        return;
    m_sort = next;
    sortPayslipPositions(m_index, m_order, m_sort.column, m_sort.ascending);
    Q_EMIT changed();
}

bool PayslipAdminState::beginDownload(const QString &payslipId) {
    // A second download is refused until endDownload clears the mark.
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
    // Setting the same value emits nothing.
    if (m_skipConfidential == skip)
        return;
    m_skipConfidential = skip;
    Q_EMIT changed();
}

} // namespace quorvel::app::admin
