#pragma once

#include "app/core/cache/cached_resource.h"
#include "app/operations/services/service_admin_rules.h"
#include "app/operations/services/service_admin_services.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace quorvel::app::services {

// The catalogue as stored and the names read from it.
struct ServiceCatalogNames {
    ServiceCatalogData received;
    ServiceTypeNames names;
};

// The state of the service management page, Widgets-free: every entry of
// the last load, the accounts and catalogue names joined to them, the three
// filters and what passes them, grouped by technician. Every change emits
// changed(), on which the page redraws.
//
// Filtering reads an index built once per load (lower-cased texts, status
// keys, instants), so a keystroke or a chip tap costs one pass over plain
// values and the grouping of what passed.
class ServiceAdminState : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    ServiceAdminState(ServiceAdminServices services, Clock clock, QObject *parent = nullptr);
    ~ServiceAdminState() override;

    // The first display: the current month, then a load (not awaited).
    void start();

    // Loads are numbered: only the newest started load applies its data and
    // ends the loading state. A failure keeps what was loaded before.
    QCoro::Task<> loadServiceAdminData();
    // The catalogue's names: the copy, else the backend (then stored). Never
    // fails: without a catalogue the tiles show the raw codes.
    QCoro::Task<> loadServiceTypeNames();

    bool isLoading() const { return m_loading; }
    const QList<ServiceEntry> &entries() const { return m_entries; }
    // What passes the filters, in server order (built when first asked for).
    const QList<ServiceEntry> &filtered() const;
    qsizetype filteredCount() const { return m_passing.size(); }
    const QList<TechnicianServiceGroup> &groups() const { return m_groups; }
    const AccountsById &accounts() const { return m_accounts; }
    const ServiceTypeNames &typeNames() const { return m_typeNames; }
    QString typeName(const QString &type) const { return serviceTypeName(m_typeNames, type); }
    const ServiceFilters &filters() const { return m_filters; }
    QDateTime monthStart() const;
    QDateTime monthEnd() const;
    // The month drop-down's choices, from the clock at each call.
    QList<QDateTime> monthChoices() const { return lastTwelveMonths(m_clock()); }
    // Counts the changes of the grouped list, so views rebuild only then.
    quint64 generation() const { return m_generation; }

    void setSearch(const QString &text);
    // The selected chip clears the filter, any other selects its key.
    void tapStatusChip(const QString &key);
    void setServiceMonth(const QDateTime &month, bool apply = true);
    // The drop-down's choice: the month, a redraw, then the filters.
    void chooseMonth(const QDateTime &month);
    // All statuses, no search, the current month; filters applied once.
    void resetServiceFilters();
    void applyServiceFilters();

Q_SIGNALS:
    void changed();
    // The newest load failed: "Ladefehler: " and the error.
    void loadFailed(const QString &message);
    // The search text changed by a reset (the page clears its field).
    void searchReset();

private:
    struct EntryKey {
        qint64 created = 0;
        int technician = 0; // into m_technicianTexts and m_technicianNames
        ServiceStatusKey status = ServiceStatusKey::Other;
        QString taskId; // lower-cased
        QString serial; // lower-cased
    };
    void applyLoaded(QList<ServiceEntry> entries, QList<Account> accounts);
    void buildIndex();
    void buildGroups();

    ServiceAdminServices m_services;
    Clock m_clock;
    CachedResource<ServiceCatalogNames> m_catalog;
    quint64 m_catalogShows = 0;
    bool m_loading = true;
    quint64 m_loadSerial = 0;
    QList<ServiceEntry> m_entries;
    QList<EntryKey> m_keys;
    QList<QString> m_technicianTexts; // lower-cased, for the search
    QList<QString> m_technicianNames; // as the cards show them
    QList<QString> m_technicianIds;
    // Entry indices ordered by created, so a month is one range of it.
    std::vector<qsizetype> m_byCreated;
    std::vector<qsizetype> m_passing; // in server order
    mutable QList<ServiceEntry> m_filtered;
    mutable bool m_filteredBuilt = true;
    QList<TechnicianServiceGroup> m_groups;
    AccountsById m_accounts;
    ServiceTypeNames m_typeNames;
    ServiceFilters m_filters;
    quint64 m_generation = 0;
};

} // namespace quorvel::app::services
