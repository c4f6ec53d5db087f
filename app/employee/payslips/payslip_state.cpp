/*
 * Holds the payslip screen's data and fills it through a CachedResource that first restores the
 * copy from the offline cache and then fetches from the backend, both ending in show(). show() and
 * selectPayslipYear recompute the shown rows from all payslips and the selected year and emit
 * changed(), which the screen redraws from. initPayslips must run before loads are expected to
 * follow automatically, and close() stops later results from being applied.
 */
#include "app/employee/payslips/payslip_state.h"

#include "app/core/api/api_service.h"
#include "app/employee/payslips/payslips_log.h"

#include <QCborArray>

namespace quorvel::app {

namespace {

QCoro::Task<QList<EmployeePayslip>> fetchPayslips(ApiService &api) {
    QCoro::Task<EmployeePayslips> fetching = api.fetchMyPayslips();
    // Only the payslip list of the backend's reply is passed on.
    EmployeePayslips received = co_await std::move(fetching);
    co_return std::move(received.payslips);
}

CachedSource<QList<EmployeePayslip>> backendSource(ApiService &api) {
    CachedSource<QList<EmployeePayslip>> source;
    // The cached copy is a CBOR array whose elements are turned back into payslips one by one, in
    // the stored order.
    source.readCopy = copyReader<QList<EmployeePayslip>, QCborArray>(
        &OfflineCache::loadPayslipCache, [](const QCborArray &cached) {
            QList<EmployeePayslip> payslips;
            payslips.reserve(cached.size());
            for (const QCborValue &element : cached)
                payslips.append(employeePayslipFromCacheJson(element.toMap()));
            return payslips;
        });
    source.fetch = alwaysShown<QList<EmployeePayslip>>([&api]() { return fetchPayslips(api); });
    // Writing mirrors reading: each payslip is stored as one element of a CBOR array.
    source.writeCopy = copyWriter<QList<EmployeePayslip>, QCborArray>(
        &OfflineCache::savePayslipCache, [](const QList<EmployeePayslip> &payslips) {
            QCborArray cache;
            for (const EmployeePayslip &payslip : payslips)
                cache.append(employeePayslipToJson(payslip));
            return cache;
        });
    return source;
}

CacheLog payslipLog() {
    // The two prefixes tell cache errors apart from load errors in the lcPayslips category.
    return cacheLog(&lcPayslips, QStringLiteral("Fehler Payslip-Cache: "),
                    QStringLiteral("Fehler Payslip-Load: "));
}

} // namespace

PayslipState::PayslipState(ApiService &api, QObject *parent)
    : PayslipState(backendSource(api), parent) {}

PayslipState::PayslipState(CachedSource<QList<EmployeePayslip>> source, QObject *parent)
    : QObject(parent)
    , m_payslips(
          std::move(source), [this](const QList<EmployeePayslip> &payslips, CacheOrigin) { show(payslips); },
          payslipLog()) {}

PayslipState::PayslipState(Fixed, QObject *parent)
    : PayslipState(CachedSource<QList<EmployeePayslip>>{}, parent) {
    m_fixed = true;
    m_payslips.close();
}

PayslipState *PayslipState::fixed(PayslipData data, QObject *parent) {
    auto *state = new PayslipState(Fixed{}, parent);
    // The given data replaces the defaults after construction and stays as it is.
    state->m_data = std::move(data);
    return state;
}

void PayslipState::show(const QList<EmployeePayslip> &payslips) {
    // In one redraw; the selected year survives reloads.
    m_data.allPayslips = payslips;
    // The current filter is applied to the new list, so a selected year survives a reload.
    m_data.shownPayslips = payslipsOfYear(payslips, m_data.selectedYear);
    m_data.loading = false;
    Q_EMIT changed();
}

QCoro::Task<> PayslipState::initPayslips() {
    if (m_fixed)
        co_return;
    QCoro::Task<CacheOutcome> restoring = m_payslips.restore();
    const CacheOutcome restored = co_await std::move(restoring);
    // Without a readable copy nothing else starts; refresh and pull still load.
    if (restored == CacheOutcome::Closed || restored == CacheOutcome::Unreadable)
        co_return;
    // The load is started and not awaited, so initPayslips returns while the fetch runs.
    QCoro::Task<> loading = loadPayslips();
}

QCoro::Task<> PayslipState::loadPayslips() {
    if (m_fixed)
        co_return;
    // The spinner is shown only when nothing is listed yet; a reload over existing payslips keeps
    // them on screen.
    if (m_data.allPayslips.isEmpty()) {
        m_data.loading = true;
        Q_EMIT changed();
    }
    QCoro::Task<CacheOutcome> refreshing = m_payslips.refresh();
    const CacheOutcome outcome = co_await std::move(refreshing);
    // Closed: this state may be gone. Superseded: the newer load decides.
    if (outcome != CacheOutcome::Failed)
        co_return;
    m_data.loading = false;
    Q_EMIT changed();
    // A failure while payslips are listed keeps them without a message; only an empty screen gets
    // loadFailed.
    if (m_data.allPayslips.isEmpty())
        Q_EMIT loadFailed(QStringLiteral("Abrechnungen konnten nicht geladen werden."));
}

void PayslipState::selectPayslipYear(const QString &year) {
    // Choosing the selected year again clears the filter: selecting "2024" twice shows all
    // payslips again.
    if (m_data.selectedYear == year)
        m_data.selectedYear.reset();
    else
        m_data.selectedYear = year;
    // Filtering uses the payslips already held and needs no load.
    m_data.shownPayslips = payslipsOfYear(m_data.allPayslips, m_data.selectedYear);
    Q_EMIT changed();
}

void PayslipState::close() {
    m_payslips.close();
}

} // namespace quorvel::app
