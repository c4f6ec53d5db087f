/*
 * Seeds service entries for two accounts that no longer exist, and filters service entries by what
 * a caller may see. seedFormerTechnicianServices takes dates, times, statuses, catalog items, task
 * ids and serials from a generator with a fixed seed, so every seeding yields the same entries.
 * The visibility helpers combine visibleAccountIds with the companies of those accounts. An entry
 * is visible when its account or its company is among them, which keeps entries of removed
 * accounts visible within their company.
 */
#include "devserver/sample_services.h"

#include "devserver/dev_server.h"
#include "devserver/route_support.h"
#include "devserver/sample_data.h"

#include <QRandomGenerator>

#include <array>

namespace quorvel::devserver {

namespace {

// Ids that no account carries any more.
const std::array<const char *, 2> kFormerIds = {"0b6e2f4a-1c3d-4e5f-8a9b-00000000f001",
                                                "0b6e2f4a-1c3d-4e5f-8a9b-00000000f002"};
// Four upper-case states plus one lower-case variant; each draw picks any of the five with equal
// chance.
const std::array<const char *, 5> kStates = {"APPROVED", "PENDING", "REJECTED", "NEW", "approved"};

// The companies whose records the caller sees.
QSet<QString> visibleCompanies(DevServer &server, const DevAccount &caller) {
    QSet<QString> companies;
    for (const QString &id : visibleAccountIds(server, caller)) {
        // Ids that no longer resolve, and accounts without a company, add nothing to the set.
        if (const DevAccount *account = server.data().accountById(id); account && account->companyId)
            companies.insert(*account->companyId);
    }
    return companies;
}

bool sees(const QSet<QString> &accounts, const QSet<QString> &companies, const DevServiceEntry &entry) {
    // An entry without a company is visible only through its account.
    return accounts.contains(entry.accountId) || (entry.companyId && companies.contains(*entry.companyId));
}

} // namespace

void seedFormerTechnicianServices(DevData &data) {
    BusinessData &business = data.business();
    // A fixed seed makes each run produce the same entries.
    QRandomGenerator random(sample::kSeed + 109);
    const QDate today = data.today();
    for (int t = 0; t < int(kFormerIds.size()); ++t) {
        // One left a month ago, the other is leaving now: entries up to then.
        const QDate last = today.addDays(t == 0 ? -30 : 0);
        // Days advance by 1 to 3 from 89 days back, so the last entry may fall before last but
        // never after it.
        for (QDate day = today.addDays(-89); day <= last; day = day.addDays(1 + int(random.bounded(3)))) {
            DevServiceEntry entry;
            entry.id = business.newId(id_kind::kService);
            entry.accountId = QString::fromLatin1(kFormerIds[size_t(t)]);
            entry.companyId = QString::fromLatin1(seed::kCompanyId);
            // Times are local, with hours 8 to 16 and minutes 0 to 59.
            entry.created = QDateTime(day, QTime(8 + int(random.bounded(9)), int(random.bounded(60))))
                                .toMSecsSinceEpoch();
            entry.status = QString::fromLatin1(kStates[size_t(random.bounded(int(kStates.size())))]);
            // A coin toss picks hardware or service items. The pick is recognised later by
            // comparing addresses, so items has to remain a reference.
            const QList<DevCatalogItem> &items =
                random.bounded(2) ? business.hardware : business.serviceItems;
            const DevCatalogItem &item = items.at(int(random.bounded(int(items.size()))));
            entry.type = item.type;
            // Task ids are 4000 followed by eight zero-padded digits; for example, a draw of 12345
            // gives 400000012345.
            entry.taskId = QStringLiteral("4000%1").arg(random.bounded(100000000), 8, 10, QLatin1Char('0'));
            // Only hardware gets a serial, SN plus seven digits; service items get "-".
            entry.serial = &items == &business.hardware
                               ? QStringLiteral("SN%1").arg(random.bounded(10000000), 7, 10, QLatin1Char('0'))
                               : QStringLiteral("-");
            // Half of them were recorded before amounts were kept.
            if (random.bounded(2))
                entry.provision = item.provision;
            business.services.append(entry);
        }
    }
}

QJsonArray visibleServicesJson(DevServer &server, const DevAccount &caller) {
    // Both sets are computed once per call, not once per entry.
    const QSet<QString> accounts = visibleAccountIds(server, caller);
    const QSet<QString> companies = visibleCompanies(server, caller);
    QJsonArray list;
    for (const DevServiceEntry &entry : server.data().business().services) {
        if (sees(accounts, companies, entry))
            list.append(entry.toJson());
    }
    return list;
}

DevServiceEntry *visibleService(DevServer &server, const DevAccount &caller, const QString &id) {
    DevServiceEntry *entry = server.data().business().serviceById(id);
    // An unknown id and an id the caller may not see both return null.
    if (!entry || !sees(visibleAccountIds(server, caller), visibleCompanies(server, caller), *entry))
        return nullptr;
    return entry;
}

} // namespace quorvel::devserver
