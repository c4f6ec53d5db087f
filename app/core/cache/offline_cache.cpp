/*
 * Each save and load of OfflineCache is a thin call into a few free coroutines that take the store
 * by value. saveText writes a text under a key, and saveJson first turns a value into compact JSON
 * with cache_forms::writeJson. loadDecoded reads a key and passes the optional text to a decoder.
 * loadList, loadObject and loadFlag bind cache_forms decoders to a key, so each public method only
 * picks its key, its value form and how null or absence reads.
 */
#include "app/core/cache/offline_cache.h"

#include "app/core/cache/cache_forms.h"

#include <type_traits>

namespace quorvel::app {

namespace {

// Each step takes the store by value into its own frame: the OfflineCache may
// be a temporary of the caller.
QCoro::Task<> saveText(SecureStorage store, QLatin1String key, QString text) {
    // The name is a local of the coroutine frame, so it stays alive until the suspended write
    // completes.
    const QString name(key);
    QCoro::Task<> writing = store.write(name, text);
    co_await std::move(writing);
}

// A value that JSON cannot hold fails the save with ArgumentError.
QCoro::Task<> saveJson(SecureStorage store, QLatin1String key, QCborValue value) {
    // writeJson runs before saveText starts, so a value JSON cannot hold fails the task without
    // touching the store, and the earlier stored text stays.
    QCoro::Task<> writing = saveText(store, key, cache_forms::writeJson(value));
    co_await std::move(writing);
}

// Reads the key and decodes what is stored (none when absent) with `decode`.
template <typename Decode>
auto loadDecoded(SecureStorage store, QLatin1String key, Decode decode)
    -> QCoro::Task<std::invoke_result_t<Decode &, const std::optional<QString> &>> {
    const QString name(key);
    QCoro::Task<std::optional<QString>> reading = store.read(name);
    const std::optional<QString> stored = co_await std::move(reading);
    // Whatever decode throws is kept in the task and reaches the caller when it awaits.
    co_return decode(stored);
}

QCoro::Task<std::optional<QCborArray>> loadList(SecureStorage store, QLatin1String key) {
    // The key is captured by value; it views one of the static cache_keys constants, so the lambda
    // can outlive this call inside loadDecoded's frame.
    return loadDecoded(store, key, [key](const std::optional<QString> &stored) {
        return cache_forms::readList(stored, QString(key));
    });
}

// true selects readObjectOrNull, used for the dashboard so that a stored null loads as none;
// company settings pass false and get readObject.
QCoro::Task<std::optional<QCborMap>> loadObject(SecureStorage store, QLatin1String key, bool nullIsAbsent) {
    return loadDecoded(store, key, [key, nullIsAbsent](const std::optional<QString> &stored) {
        return nullIsAbsent ? cache_forms::readObjectOrNull(stored, QString(key))
                            : cache_forms::readObject(stored, QString(key));
    });
}

// absent is the result when the key is missing: true for earnings visibility, false for the
// payslip skip flag.
QCoro::Task<bool> loadFlag(SecureStorage store, QLatin1String key, bool absent) {
    return loadDecoded(store, key, [absent](const std::optional<QString> &stored) {
        return cache_forms::readFlag(stored, absent);
    });
}

} // namespace

OfflineCache::OfflineCache() = default;

OfflineCache::OfflineCache(SecureStorage store)
    : m_store(store) {}

QCoro::Task<> OfflineCache::saveAbsenceCache(QCborArray sickNotes) const {
    return saveJson(m_store, cache_keys::kAbsence, sickNotes);
}

QCoro::Task<std::optional<QCborArray>> OfflineCache::loadAbsenceCache() const {
    return loadList(m_store, cache_keys::kAbsence);
}

QCoro::Task<> OfflineCache::saveDashboardCache(QCborMap dashboard) const {
    return saveJson(m_store, cache_keys::kDashboard, dashboard);
}

QCoro::Task<std::optional<QCborMap>> OfflineCache::loadDashboardCache() const {
    return loadObject(m_store, cache_keys::kDashboard, true);
}

QCoro::Task<> OfflineCache::saveRankCache(QByteArray ranks) const {
    // The body is decoded from UTF-8 and stored without a JSON check; only the load checks it.
    return saveText(m_store, cache_keys::kRank, QString::fromUtf8(ranks));
}

QCoro::Task<std::optional<QCborArray>> OfflineCache::loadRankCache() const {
    return loadList(m_store, cache_keys::kRank);
}

QCoro::Task<> OfflineCache::saveCompanySettingsCache(QCborMap company) const {
    return saveJson(m_store, cache_keys::kCompanySettings, company);
}

QCoro::Task<std::optional<QCborMap>> OfflineCache::loadCompanySettingsCache() const {
    return loadObject(m_store, cache_keys::kCompanySettings, false);
}

QCoro::Task<> OfflineCache::saveEarningsVisible(bool visible) const {
    return saveText(m_store, cache_keys::kEarningsVisible, cache_forms::flagText(visible));
}

QCoro::Task<bool> OfflineCache::loadEarningsVisible() const {
    return loadFlag(m_store, cache_keys::kEarningsVisible, true);
}

QCoro::Task<> OfflineCache::setSkipPayslipConfidential() const {
    // Only ever written as true; nothing here clears it.
    return saveText(m_store, cache_keys::kSkipPayslipConfidential, cache_forms::flagText(true));
}

QCoro::Task<bool> OfflineCache::loadSkipPayslipConfidential() const {
    return loadFlag(m_store, cache_keys::kSkipPayslipConfidential, false);
}

QCoro::Task<> OfflineCache::savePayslipCache(QCborArray payslips) const {
    return saveJson(m_store, cache_keys::kPayslip, payslips);
}

QCoro::Task<std::optional<QCborArray>> OfflineCache::loadPayslipCache() const {
    return loadList(m_store, cache_keys::kPayslip);
}

QCoro::Task<> OfflineCache::saveVacationCache(QCborArray requests) const {
    return saveJson(m_store, cache_keys::kVacation, requests);
}

QCoro::Task<std::optional<QCborArray>> OfflineCache::loadVacationCache() const {
    return loadList(m_store, cache_keys::kVacation);
}

QCoro::Task<> OfflineCache::saveServiceCatalogCache(QByteArray catalog) const {
    return saveText(m_store, cache_keys::kServiceCatalog, QString::fromUtf8(catalog));
}

QCoro::Task<std::optional<QByteArray>> OfflineCache::loadServiceCatalogCache() const {
    // readAnyText is the decoder itself, so the task's type follows from its result.
    return loadDecoded(m_store, cache_keys::kServiceCatalog, cache_forms::readAnyText);
}

} // namespace quorvel::app
