#pragma once

#include "app/core/platform/secure_storage.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QLatin1String>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// Keys of the offline copies in the secure store. They and their value forms
// are a storage format: a later version reads what this one wrote.
namespace cache_keys {
inline constexpr QLatin1String kAbsence("absence_cache");
inline constexpr QLatin1String kDashboard("dashboard_cache");
inline constexpr QLatin1String kRank("rank_cache");
inline constexpr QLatin1String kCompanySettings("company_settings");
inline constexpr QLatin1String kEarningsVisible("earnings_visible");
inline constexpr QLatin1String kSkipPayslipConfidential("payslip_skip_confidential");
inline constexpr QLatin1String kPayslip("payslip_cache");
inline constexpr QLatin1String kVacation("vacation_cache");
inline constexpr QLatin1String kServiceCatalog("service_catalog_cache");
} // namespace cache_keys

// Copies of server data, and two user choices, in the secure store: one save
// and one load per key. Values are compact JSON texts, maps written in their
// own key order (the cache forms of the records, and objects as received). A
// missing key loads as none (the flags as their default); nothing expires. A
// stored text that is not JSON fails the load with FormatError, one of the
// wrong kind with TypeError; an error of the store arrives as it is
// (engine::PlatformException).
class OfflineCache {
public:
    OfflineCache(); // on Platform::messenger()
    explicit OfflineCache(SecureStorage store);

    // Elements made by sickNoteToJson.
    QCoro::Task<> saveAbsenceCache(QCborArray sickNotes) const;
    QCoro::Task<std::optional<QCborArray>> loadAbsenceCache() const;

    // The object of GET /dashboard as received; a stored null loads as none.
    QCoro::Task<> saveDashboardCache(QCborMap dashboard) const;
    QCoro::Task<std::optional<QCborMap>> loadDashboardCache() const;

    // The list `ranks` of GET /dashboard/rank, its JSON text as received.
    QCoro::Task<> saveRankCache(QByteArray ranks) const;
    QCoro::Task<std::optional<QCborArray>> loadRankCache() const;

    // The object of GET /company as received.
    QCoro::Task<> saveCompanySettingsCache(QCborMap company) const;
    QCoro::Task<std::optional<QCborMap>> loadCompanySettingsCache() const;

    // Stored as "true" or "false"; only exactly "true" reads as true; absent is true.
    QCoro::Task<> saveEarningsVisible(bool visible) const;
    QCoro::Task<bool> loadEarningsVisible() const;

    // Only ever set (to "true"); only exactly "true" reads as true; absent is false.
    QCoro::Task<> setSkipPayslipConfidential() const;
    QCoro::Task<bool> loadSkipPayslipConfidential() const;

    // Elements in the employee payslip's cache form.
    QCoro::Task<> savePayslipCache(QCborArray payslips) const;
    QCoro::Task<std::optional<QCborArray>> loadPayslipCache() const;

    // Elements made by vacationRequestToCacheJson.
    QCoro::Task<> saveVacationCache(QCborArray requests) const;
    QCoro::Task<std::optional<QCborArray>> loadVacationCache() const;

    // The JSON text of GET /services/types as received, of whatever kind
    // (checked on load, not parsed); a stored null loads as none.
    QCoro::Task<> saveServiceCatalogCache(QByteArray catalog) const;
    QCoro::Task<std::optional<QByteArray>> loadServiceCatalogCache() const;

private:
    SecureStorage m_store;
};

} // namespace quorvel::app
